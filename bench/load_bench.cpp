// Level load and validation, in nanoseconds a byte of the file:
// - read/NAME: opening the file and reading its bytes into memory;
// - load/NAME: openReader and loadLevel from the file, warm (the same
//   process, many times);
// - cold/NAME: the same once in a fresh process, as a user starts the game
//   (the file in the system's cache, the heap new), timed by that process;
// - parse/NAME: loadLevel from the bytes in memory, beside copy/NAME, a plain
//   copy of the same bytes into a block that is reused.
// For the demo level, the stress level and the growth series over rooms and
// items. Freeing what was read or loaded is left out of every figure: a
// player's start-up never frees the level, and the free of thousands of
// small arrays is as long as a tenth of the load.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/alloc_count.h"
#include "bench/level_files.h"
#include "core/reader.h"
#include "level/loader.h"

extern char** environ;

namespace {

// The summary divides each time by the file's length.
void perByte(benchmark::State& state, const std::string& path) {
    state.counters["bytes"] = static_cast<double>(fileBytes(path).size());
}

void readBytes(benchmark::State& state, std::string path) {
    for (auto _ : state) {
        Reader reader;
        std::vector<uint8_t> bytes;
        if (!openReader(reader, path.c_str()) ||
            !readArray(reader, bytes, static_cast<uint32_t>(reader.remaining()))) {
            state.SkipWithError("cannot read the level file");
            break;
        }
        closeReader(reader);
        benchmark::DoNotOptimize(bytes.data());
        state.PauseTiming();
        bytes = {};
        state.ResumeTiming();
    }
    perByte(state, path);
}

bool loadFromFile(const std::string& path, LevelData& level, LevelError& error) {
    Reader reader;
    bool loaded = openReader(reader, path.c_str()) && loadLevel(level, reader, error);
    closeReader(reader);
    return loaded;
}

void loadFile(benchmark::State& state, std::string path) {
    uint64_t allocations = 0, loads = 0;
    for (auto _ : state) {
        uint64_t before = allocationCount();
        LevelData level;
        LevelError error;
        if (!loadFromFile(path, level, error)) {
            state.SkipWithError(("level does not load: " + error.block + ": " + error.detail).c_str());
            break;
        }
        benchmark::DoNotOptimize(level.rooms.data());
        allocations += allocationCount() - before;
        ++loads;
        state.PauseTiming();
        freeLevel(level);
        state.ResumeTiming();
    }
    perByte(state, path);
    state.counters["allocs"] = loads ? static_cast<double>(allocations) / loads : 0.0;
}

void parseBytes(benchmark::State& state, std::string path) {
    std::vector<uint8_t> bytes = fileBytes(path);
    for (auto _ : state) {
        Reader reader = memoryReader(bytes.data(), static_cast<int32_t>(bytes.size()));
        LevelData level;
        LevelError error;
        if (!loadLevel(level, reader, error)) {
            state.SkipWithError("level does not load");
            break;
        }
        benchmark::DoNotOptimize(level.rooms.data());
        state.PauseTiming();
        freeLevel(level);
        state.ResumeTiming();
    }
    perByte(state, path);
}

void copyBytes(benchmark::State& state, std::string path) {
    std::vector<uint8_t> bytes = fileBytes(path);
    std::vector<uint8_t> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    perByte(state, path);
}

// The load time a fresh process reports, in seconds; negative on failure.
double coldLoad(const std::string& self, const std::string& path) {
    int out[2];
    if (pipe(out) != 0) return -1.0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string flag = "--load-once";
    std::vector<char*> argv = {const_cast<char*>(self.c_str()), flag.data(), const_cast<char*>(path.c_str()),
                               nullptr};
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char text[64] = {};
    ssize_t n = spawned == 0 ? read(out[0], text, sizeof text - 1) : -1;
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        n <= 0)
        return -1.0;
    return std::strtod(text, nullptr);
}

void coldFile(benchmark::State& state, std::string path) {
    char self[4096] = {};
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        state.SkipWithError("cannot find this program to start it again");
        return;
    }
    for (auto _ : state) {
        double seconds = coldLoad(self, path);
        if (seconds < 0.0) {
            state.SkipWithError("the fresh process did not load the level");
            break;
        }
        state.SetIterationTime(seconds);
    }
    perByte(state, path);
}

void registerSet(const std::string& name, const std::string& path, bool cold, bool parse) {
    if (path.empty()) return;
    benchmark::RegisterBenchmark(("read/" + name).c_str(), readBytes, path)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("load/" + name).c_str(), loadFile, path)->Unit(benchmark::kMicrosecond);
    if (cold)
        benchmark::RegisterBenchmark(("cold/" + name).c_str(), coldFile, path)
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMicrosecond);
    if (parse) {
        benchmark::RegisterBenchmark(("parse/" + name).c_str(), parseBytes, path)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("copy/" + name).c_str(), copyBytes, path)
            ->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace

int loadOnce(const char* path) {
    auto start = std::chrono::steady_clock::now();
    LevelData level;
    LevelError error;
    bool loaded = loadFromFile(path, level, error);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!loaded) {
        std::fprintf(stderr, "%s\n", formatLevelError(path, error).c_str());
        return 1;
    }
    std::printf("%.9f\n", seconds);
    return 0;
}

void registerLoadBenchmarks() {
    registerSet("demo", demoLevelPath(), true, true);
    registerSet("stress", stressLevelPath(StressShape{}), false, false);
    for (int32_t rooms : RoomSeries) {
        StressShape s;
        s.rooms = rooms;
        registerSet("rooms:" + std::to_string(rooms), stressLevelPath(s), rooms == ColdStartRooms, true);
    }
    for (int32_t items : ItemSeries) {
        StressShape s;
        s.items = items;
        registerSet("items:" + std::to_string(items), stressLevelPath(s), false, false);
    }
}
