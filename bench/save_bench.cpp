// What keeping a game costs, on the demo and the stress level with every
// spare slot taken: the World's fingerprint, which a replay records after
// every turn, the state a save writes, and reading it back into a World
// (a load; the World it reads into is built untimed, as the level load
// figures measure that).
#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <string>

#include "app/world_state.h"
#include "bench/level_files.h"
#include "bench/play_worlds.h"
#include "core/frame_state.h"

namespace {

// A World that has played a step with its objects on and its spare slots full.
std::unique_ptr<World> playedWorld(benchmark::State& state, const std::string& path,
                                   std::deque<TriggerAction>& records) {
    std::string message;
    auto w = loadWorld(path, message);
    if (!w) {
        state.SkipWithError(message.c_str());
        return nullptr;
    }
    frameStep = 1.0f / 30.0f;
    switchObjectsOn(*w, records);
    fillSpareSlots(*w);
    w->updateActors();
    fillSpareSlots(*w);
    // In play every list an actor holds is a player's, which a save names;
    // the records handed over here are the benchmark's own.
    for (Item& it : w->level.items)
        if (it.actor) it.actor->pendingTriggers = nullptr;
    return w;
}

constexpr uint32_t SavedParts = StateOfWorld | StateOfLoop;

void fingerprint(benchmark::State& state, std::string path) {
    std::deque<TriggerAction> records;
    auto w = playedWorld(state, path, records);
    if (!w) return;
    for (auto _ : state) benchmark::DoNotOptimize(worldCheck(*w));
}

void saveState(benchmark::State& state, std::string path) {
    std::deque<TriggerAction> records;
    auto w = playedWorld(state, path, records);
    if (!w) return;
    size_t bytes = 0;
    for (auto _ : state) bytes = writeGameState(*w, LoopState{}, SavedParts).size();
    state.counters["bytes"] = static_cast<double>(bytes);
}

void loadState(benchmark::State& state, std::string path) {
    std::deque<TriggerAction> records;
    auto w = playedWorld(state, path, records);
    if (!w) return;
    std::vector<uint8_t> saved = writeGameState(*w, LoopState{}, SavedParts);
    std::string message;
    for (auto _ : state) {
        auto fresh = loadWorld(path, message);
        ReadState read;
        auto start = std::chrono::steady_clock::now();
        bool ok = readGameState(saved.data(), saved.size(), *fresh, "", read);
        auto end = std::chrono::steady_clock::now();
        if (!ok) {
            state.SkipWithError("the state does not read back");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

}  // namespace

void registerSaveBenchmarks() {
    for (const auto& [name, path] : {std::pair{std::string("demo"), demoLevelPath()},
                                     std::pair{std::string("stress"), stressLevelPath(StressShape{})}}) {
        if (path.empty()) continue;
        benchmark::RegisterBenchmark(("fingerprint/" + name).c_str(), fingerprint, path)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("saveState/" + name).c_str(), saveState, path)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("loadState/" + name).c_str(), loadState, path)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
}
