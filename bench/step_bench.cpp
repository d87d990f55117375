// One update step of every actor (logic only, frameStep = 1/30 s), on the
// demo level and on stress levels with every spare slot taken by
// projectiles and effects. Slots freed by the step are filled again between
// timed steps, so each timed step runs the full load.
#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "app/world_builder.h"
#include "bench/alloc_count.h"
#include "bench/level_files.h"
#include "core/frame_state.h"
#include "core/reader.h"
#include "entity/actor.h"
#include "entity/world.h"
#include "objects/effect.h"
#include "objects/object_actor.h"
#include "objects/projectile.h"
#include "player/player_actor.h"

namespace {

constexpr int16_t TypeProjectile = 39;
constexpr int16_t TypeEffect = 153;

std::unique_ptr<World> loadWorld(const std::string& path, std::string& message) {
    std::vector<uint8_t> bytes = fileBytes(path);
    Reader reader = memoryReader(bytes.data(), static_cast<int32_t>(bytes.size()));
    LevelError error;
    auto w = buildWorld(reader, WorldOptions{false}, error);
    if (!w) message = formatLevelError(path.c_str(), error);
    return w;
}

// Fills every free spare slot: projectiles and effects in turn, spread
// over the rooms, projectiles flying along the row of rooms.
void fillSpareSlots(World& w) {
    const LevelData& l = w.level;
    int32_t rooms = static_cast<int32_t>(l.rooms.size());
    for (size_t i = l.itemCount; i < l.items.size(); ++i) {
        if (l.items[i].type != -1) continue;
        int16_t room = static_cast<int16_t>(i % rooms);
        const RoomInfo& r = l.rooms[room].info;
        int32_t x = r.x + 512 + static_cast<int32_t>(i % 4) * 256, z = r.z + 1024;
        int32_t y = (r.yTop + r.yBottom) / 2;
        if (i % 2 == 0) {
            int32_t index = w.spawnItem(TypeProjectile, room, x, y, z, 16384, 4096);
            if (index >= 0) w.setActor(index, std::make_unique<ProjectileActor>(&w, index));
        } else {
            spawnEffect(&w, TypeEffect, room, x, y, z, EffectPlaySequence);
        }
    }
}

// Switches half the objects on, so their on-animations and timers run too.
void switchObjectsOn(World& w, std::deque<TriggerAction>& records) {
    for (uint32_t i = 0; i < w.level.itemCount; i += 2) {
        auto* object = dynamic_cast<ObjectActor*>(w.level.items[i].actor);
        if (!object) continue;
        records.push_back({ActionItem, static_cast<int32_t>(i), 0.0f, nullptr});
        object->activate(&records.back());
    }
}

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
