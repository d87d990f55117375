// The CPU side of World construction: GeometryBuilder::build over a loaded
// level, in nanoseconds a vertex written, with the output arrays reused from
// one build to the next (the first build of a process also pays the system
// for fresh pages, which is not the builder's work), for the demo level and
// the growth series over rooms.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/level_files.h"
#include "core/reader.h"
#include "level/loader.h"
#include "render/geometry.h"

namespace {

bool loadFrom(const std::string& path, LevelData& level) {
    std::vector<uint8_t> bytes = fileBytes(path);
    Reader reader = memoryReader(bytes.data(), static_cast<int32_t>(bytes.size()));
    LevelError error;
    // An unreadable or empty file fails on the first test and never reaches loadLevel. The error's
    // details are dropped, as callers report only that the load failed.
    return !bytes.empty() && loadLevel(level, reader, error);
}

void build(benchmark::State& state, std::string path) {
    LevelData level;
    if (!loadFrom(path, level)) {
        state.SkipWithError("level does not load");
        return;
    }
    GeometryBuilder builder;
    GeometryArrays arrays;
    for (auto _ : state) {
        builder.build(level, arrays);
        benchmark::DoNotOptimize(arrays.vertices.data());
        benchmark::ClobberMemory();
    }
    state.counters["vertices"] = static_cast<double>(arrays.vertices.size());
    state.counters["indices"] = static_cast<double>(arrays.indices.size());
}

}  // namespace

void registerGeometryBenchmarks() {
    std::vector<std::pair<std::string, std::string>> levels = {{"demo", demoLevelPath()}};
    for (int32_t rooms : RoomSeries) {
        StressShape s;
        s.rooms = rooms;
        levels.push_back({"rooms:" + std::to_string(rooms), stressLevelPath(s)});
    }
    for (const auto& [name, path] : levels) {
        if (path.empty()) continue;
        benchmark::RegisterBenchmark(("geometry/" + name).c_str(), build, path)
            ->Unit(benchmark::kMicrosecond);
    }
}
