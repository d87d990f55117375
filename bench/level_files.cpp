/*
 * Finds, generates and reads the level files that benchmarks measure, reporting failure as an
 * empty path or vector. Stress levels are written on the first request for a shape, and later
 * requests in the same process get the remembered path.
 */
#include "bench/level_files.h"

#include <cstdio>
#include <map>
#include <tuple>

#include "tools/levelkit/writer.h"

std::string demoLevelPath() {
    std::string path = std::string(KESTRUNE_BUILD_DIR) + "/LEVEL2_DEMO.PHD";
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return {};
    std::fclose(f);
    return path;
}

std::string stressLevelPath(const StressShape& s) {
    static std::map<std::tuple<int32_t, int32_t, int32_t, int32_t, bool>, std::string> written;
    auto key = std::make_tuple(s.rooms, s.tiles, s.meshes, s.items, s.withPlayer);
    auto found = written.find(key);
    if (found != written.end()) return found->second;
    // Each part of the key shows in the name, so shapes with different keys never overwrite each
    // other's file.
    std::string path = std::string(KESTRUNE_BENCH_DIR) + "/stress-r" + std::to_string(s.rooms) + "-t" +
                       std::to_string(s.tiles) + "-m" + std::to_string(s.meshes) + "-i" +
                       std::to_string(s.items) + (s.withPlayer ? "" : "-noplayer") + ".phd";
    // A failed save is not remembered, so the next request tries again.
    if (!saveLevel(stressLevel(s), path)) return {};
    written[key] = path;
    return path;
}

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::vector<uint8_t> out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    std::fseek(f, 0, SEEK_END);
    long n = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    if (n > 0) {
        out.resize(static_cast<size_t>(n));
        // A short read drops everything, so a partial level is never returned.
        if (std::fread(out.data(), 1, out.size(), f) != out.size()) out.clear();
    }
    std::fclose(f);
    return out;
}
