// Level load and validation from a file, against reading the same file's
// bytes into memory, for the demo level, the stress level and the growth
// series over rooms and items.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/alloc_count.h"
#include "bench/level_files.h"
#include "core/reader.h"
#include "level/loader.h"

namespace {

void readBytes(benchmark::State& state, std::string path) {
    for (auto _ : state) {
        Reader reader;
        std::vector<uint8_t> bytes;
        // Right after opening, remaining() is the length of the whole file, and || keeps readArray
        // from running on a reader that did not open.
        if (!openReader(reader, path.c_str()) ||
            !readArray(reader, bytes, static_cast<uint32_t>(reader.remaining()))) {
            state.SkipWithError("cannot read the level file");
            break;
        }
        closeReader(reader);
        benchmark::DoNotOptimize(bytes.data());
    }
}

// Times opening, loading and closing together, so that the figure compares with readBytes, which
// also opens and closes the file in each pass.
void loadFile(benchmark::State& state, std::string path) {
    uint64_t allocations = 0, loads = 0;
    for (auto _ : state) {
        uint64_t before = allocationCount();
        Reader reader;
        LevelData level;
        LevelError error;
        bool opened = openReader(reader, path.c_str());
        bool loaded = opened && loadLevel(level, reader, error);
        // Closed before the outcome is looked at, so a failed load does not leave the file open.
        closeReader(reader);
        if (!loaded) {
            state.SkipWithError(("level does not load: " + error.block + ": " + error.detail).c_str());
            // SkipWithError only marks the run as failed; the loop has to be left by hand.
            break;
        }
        benchmark::DoNotOptimize(level.rooms.data());
        allocations += allocationCount() - before;
        ++loads;
    }
    // Read once more after the timed loop, so finding the size costs the measurement nothing.
    state.counters["bytes"] = static_cast<double>(fileBytes(path).size());
    // The mean per load: 1200 allocations over 3 loads give 400. No finished load gives 0 instead
    // of a division by zero.
    state.counters["allocs"] = loads ? static_cast<double>(allocations) / loads : 0.0;
}

void registerPair(const std::string& name, const std::string& path) {
    if (path.empty()) return;
    benchmark::RegisterBenchmark(("read/" + name).c_str(), readBytes, path)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("load/" + name).c_str(), loadFile, path)
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace

void registerLoadBenchmarks() {
    registerPair("demo", demoLevelPath());
    registerPair("stress", stressLevelPath(StressShape{}));
    // Each series changes one count and keeps the other defaults, so growth can be put down to
    // that count. The files are written here, during registration, before any timing starts.
    for (int32_t rooms : RoomSeries) {
        StressShape s;
        s.rooms = rooms;
        registerPair("rooms:" + std::to_string(rooms), stressLevelPath(s));
    }
    for (int32_t items : ItemSeries) {
        StressShape s;
        s.items = items;
        registerPair("items:" + std::to_string(items), stressLevelPath(s));
    }
}
