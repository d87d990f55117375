#include "objects/projectile.h"

#include <algorithm>

#include "core/frame_state.h"
#include "entity/damage.h"
#include "entity/world.h"
#include "level/fixed_point.h"
#include "level/floor.h"
#include "level/ids.h"
#include "objects/effect.h"

namespace {

constexpr float ImpactSetBack = 64.0f;

// Whether a projectile that has not been inside its room yet can still get
// there. It flies level and straight, so it never will from above or below
// the room, standing still, or beside the room's grid without closing on
// it: along a straight line the distance to a box falls, then only rises.
bool canStillEnter(const LevelData& level, int32_t room, vec3 p, vec3 velocity) {
    if (room < 0 || static_cast<size_t>(room) >= level.rooms.size()) return false;
    const Room& r = level.rooms[static_cast<size_t>(room)];
    if (p.y < static_cast<float>(r.info.yTop) || p.y > static_cast<float>(r.info.yBottom)) return false;
    if (velocity.x == 0.0f && velocity.z == 0.0f) return false;
    float x0 = static_cast<float>(r.info.x), z0 = static_cast<float>(r.info.z);
    float x1 = static_cast<float>(int64_t{r.info.x} + int64_t{r.xSectors} * SectorSize);
    float z1 = static_cast<float>(int64_t{r.info.z} + int64_t{r.zSectors} * SectorSize);
    float awayX = p.x - std::clamp(p.x, x0, x1), awayZ = p.z - std::clamp(p.z, z0, z1);
    bool overGrid = awayX == 0.0f && awayZ == 0.0f;  // in solid space: it flies out of it
    return overGrid || awayX * velocity.x + awayZ * velocity.z < 0.0f;
}

bool overlap(const BoundingBox& a, const BoundingBox& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}

// The box swept by a box moved back by `back`: both places and all between.
BoundingBox swept(BoundingBox box, vec3 back) {
    BoundingBox before{box.min - back, box.max - back};
    return {{std::min(box.min.x, before.min.x), std::min(box.min.y, before.min.y),
             std::min(box.min.z, before.min.z)},
            {std::max(box.max.x, before.max.x), std::max(box.max.y, before.max.y),
             std::max(box.max.z, before.max.z)}};
}

}  // namespace

ProjectileActor::ProjectileActor(World* w, int32_t index) : Actor(w, index) {
    flightDirection = {sinFloat(rotation.y), 0.0f, cosFloat(rotation.y)};
}

void ProjectileActor::update() {
    float dt = frameStep;
    const Animation* a = currentAnimation();
    float speed = a ? fixedToFloat(a->speed) : 0.0f;  // units per 30-Hz frame
    velocity = flightDirection * speed;
    const vec3 from = position;
    position += velocity * dt * 30.0f;
    syncItem();

    if (Actor* player = playerMet(from)) {
        player->takeDamage(DartDamage);
        end();
        return;
    }
    const Item& it = item();
    FloorSample sample;
    sampleFloor(level(), it.room, wholeUnits(position.x), wholeUnits(position.z), sample, false, NoRoom);
    bool clear = static_cast<float>(sample.ceiling) <= position.y &&
                 position.y <= static_cast<float>(sample.floor) && isInsideRoom(position, it.room);
    if (clear) {
        notYetInside = false;
        return;
    }
    if (notYetInside) {
        // A launcher outside every room fires darts that would fly for ever,
        // each holding a spare slot: one that cannot get in is let go, with
        // no impact, as it has met nothing.
        if (!canStillEnter(level(), it.room, position, velocity)) world->removeActor(itemIndex);
        return;
    }
    end();
}

// The players are the actors of player Items (every one of them is driven);
// the darts in flight are few, so each looks at the Items itself.
Actor* ProjectileActor::playerMet(vec3 from) {
    const BoundingBox path = swept(getBoundingBox(), position - from);
    for (const Item& it : level().items)
        if (isPlayerType(it.type) && it.actor && overlap(path, it.actor->getBoundingBox())) return it.actor;
    return nullptr;
}

void ProjectileActor::end() {
    const Item& it = item();
    vec3 at = position - flightDirection * ImpactSetBack;
    spawnEffect(world, TypeImpact, it.room, wholeUnits(at.x), wholeUnits(at.y), wholeUnits(at.z),
                EffectRandomSprite);
    // Frees the slot; the World keeps this actor alive until this update returns.
    world->removeActor(itemIndex);
}
