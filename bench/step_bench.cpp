// One update step of every actor (logic only, frameStep = 1/30 s), on the
// demo level and on stress levels with every spare slot taken by
// projectiles and effects. Slots freed by the step are filled again between
// timed steps, so each timed step runs the full load.
#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "bench/alloc_count.h"
#include "bench/level_files.h"
#include "bench/play_worlds.h"
#include "core/frame_state.h"
#include "entity/actor.h"
#include "entity/world.h"

namespace {

void step(benchmark::State& state, std::string path, bool spawned) {
    std::string message;
    auto w = loadWorld(path, message);
    if (!w) {
        state.SkipWithError(message.c_str());
        return;
    }
    frameStep = 1.0f / 30.0f;
    std::deque<TriggerAction> records;
    switchObjectsOn(*w, records);
    uint64_t allocations = 0, steps = 0;
    for (auto _ : state) {
        if (spawned) fillSpareSlots(*w);
        uint64_t before = allocationCount();
        auto start = std::chrono::steady_clock::now();
        w->worldTime += frameStep;
        w->updateActors();
        auto end = std::chrono::steady_clock::now();
        allocations += allocationCount() - before;
        ++steps;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    int actors = 0;
    for (const Item& it : w->level.items) actors += it.actor != nullptr;
    state.counters["actors"] = actors;
    state.counters["player"] = w->player ? 1 : 0;
    state.counters["allocs/step"] = steps ? static_cast<double>(allocations) / steps : 0.0;
}

void registerStep(const std::string& name, const std::string& path, bool spawned) {
    if (path.empty()) return;
    benchmark::RegisterBenchmark(("step/" + name).c_str(), step, path, spawned)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace

void registerStepBenchmarks() {
    registerStep("demo", demoLevelPath(), true);
    registerStep("stress", stressLevelPath(StressShape{}), true);
    for (int32_t rooms : RoomSeries) {
        StressShape s;
        s.rooms = rooms;
        registerStep("rooms:" + std::to_string(rooms), stressLevelPath(s), true);
    }
    for (int32_t items : ItemSeries) {
        StressShape s;
        s.items = items;
        registerStep("items:" + std::to_string(items), stressLevelPath(s), true);
    }
}
