// The CPU side of World construction: GeometryBuilder::build over a loaded
// level, against writing the same number of vertex and index bytes into
// fresh arrays.
#include <benchmark/benchmark.h>

#include <cstring>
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

// The level is loaded once, outside the timed loop. Builder and arrays are new in every pass, so
// their allocation and release count towards the figure and no pass profits from the capacity of
// the one before.
void build(benchmark::State& state, std::string path) {
    LevelData level;
    if (!loadFrom(path, level)) {
        state.SkipWithError("level does not load");
        return;
    }
    size_t vertices = 0, indices = 0;
    for (auto _ : state) {
        GeometryBuilder builder;
        GeometryArrays arrays;
        builder.build(level, arrays);
        // Assigned, not summed: each pass builds the same level, so the counters give the size of
        // one build.
        vertices = arrays.vertices.size();
        indices = arrays.indices.size();
        benchmark::DoNotOptimize(arrays.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["indices"] = static_cast<double>(indices);
}

// The same byte counts written from a ready block: what building would cost
// if it did nothing but produce its output.
void writeBytes(benchmark::State& state, std::string path) {
    LevelData level;
    if (!loadFrom(path, level)) {
        state.SkipWithError("level does not load");
        return;
    }
    // One untimed build supplies the sizes and the bytes to copy.
    GeometryBuilder builder;
    GeometryArrays built;
    builder.build(level, built);
    for (auto _ : state) {
        GeometryArrays arrays;
        // Fresh arrays each pass, so this side pays for allocation too, as building does.
        arrays.vertices.resize(built.vertices.size());
        arrays.indices.resize(built.indices.size());
        // memcpy counts bytes, hence the element size: 1000 indices are 2000 bytes.
        std::memcpy(arrays.vertices.data(), built.vertices.data(), built.vertices.size() * sizeof(Vertex));
        std::memcpy(arrays.indices.data(), built.indices.data(), built.indices.size() * sizeof(uint16_t));
        benchmark::DoNotOptimize(arrays.vertices.data());
        benchmark::DoNotOptimize(arrays.indices.data());
    }
}

}  // namespace

void registerGeometryBenchmarks() {
    for (auto [name, path] : {std::pair<std::string, std::string>{"demo", demoLevelPath()},
                              {"stress", stressLevelPath(StressShape{})}}) {
        // A level file that could not be made is left out and the other still runs.
        if (path.empty()) continue;
        benchmark::RegisterBenchmark(("geometry/" + name).c_str(), build, path)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("write/" + name).c_str(), writeBytes, path)
            ->Unit(benchmark::kMicrosecond);
    }
}
