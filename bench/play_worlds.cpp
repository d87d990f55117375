/*
 * Builds a World from a level file and gives it work to do. switchObjectsOn handles the level's
 * own items, below itemCount, and fillSpareSlots the slots from there up; the fill can be repeated
 * after a step, since it skips slots still in use.
 */
#include "bench/play_worlds.h"

#include "app/world_builder.h"
#include "bench/level_files.h"
#include "core/reader.h"
#include "objects/effect.h"
#include "objects/object_actor.h"
#include "objects/projectile.h"

namespace {

constexpr int16_t TypeProjectile = 39;
constexpr int16_t TypeEffect = 153;

}  // namespace

std::unique_ptr<World> loadWorld(const std::string& path, std::string& message, bool withGpu) {
    std::vector<uint8_t> bytes = fileBytes(path);
    Reader reader = memoryReader(bytes.data(), static_cast<int32_t>(bytes.size()));
    LevelError error;
    auto w = buildWorld(reader, WorldOptions{withGpu}, error);
    if (!w) message = formatLevelError(path.c_str(), error);
    return w;
}

void fillSpareSlots(World& w) {
    const LevelData& l = w.level;
    int32_t rooms = static_cast<int32_t>(l.rooms.size());
    for (size_t i = l.itemCount; i < l.items.size(); ++i) {
        if (l.items[i].type != -1) continue;
        int16_t room = static_cast<int16_t>(i % rooms);
        const RoomInfo& r = l.rooms[room].info;
        // Neighbouring slots stand apart in x: i = 4 to 7 gives offsets 512, 768, 1024 and 1280.
        int32_t x = r.x + 512 + static_cast<int32_t>(i % 4) * 256, z = r.z + 1024;
        int32_t y = (r.yTop + r.yBottom) / 2;
        if (i % 2 == 0) {
            int32_t index = w.spawnItem(TypeProjectile, room, x, y, z, 16384, 4096);
            // A negative index means nothing was spawned, so there is no item to give an actor.
            if (index >= 0) w.setActor(index, std::make_unique<ProjectileActor>(&w, index));
        } else {
            spawnEffect(&w, TypeEffect, room, x, y, z, EffectPlaySequence);
        }
    }
}

void switchObjectsOn(World& w, std::deque<TriggerAction>& records) {
    for (uint32_t i = 0; i < w.level.itemCount; i += 2) {
        auto* object = dynamic_cast<ObjectActor*>(w.level.items[i].actor);
        if (!object) continue;
        records.push_back({ActionItem, static_cast<int32_t>(i), 0.0f, nullptr});
        // The actor may hold this pointer after the call: a deque keeps earlier records in place
        // as it grows, and records must outlive that use.
        object->activate(&records.back());
    }
}
