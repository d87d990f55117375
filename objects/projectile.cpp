/*
 * Flies a projectile level and straight until it leaves open space. Each update moves it, syncs
 * the Item, then tests the new position against floor, ceiling and room; on a hit it places an
 * impact effect and frees its own slot.
 */
#include "objects/projectile.h"

#include "core/frame_state.h"
#include "entity/world.h"
#include "level/fixed_point.h"
#include "level/floor.h"
#include "level/ids.h"
#include "objects/effect.h"

namespace {

constexpr float ImpactSetBack = 64.0f;

}  // namespace

ProjectileActor::ProjectileActor(World* w, int32_t index) : Actor(w, index) {
    flightDirection = {sinFloat(rotation.y), 0.0f, cosFloat(rotation.y)};
}

void ProjectileActor::update() {
    float dt = frameStep;
    const Animation* a = currentAnimation();
    float speed = a ? fixedToFloat(a->speed) : 0.0f;  // units per 30-Hz frame
    velocity = flightDirection * speed;
    // At speed 100, a step of 0.1 s moves 300 units.
    position += velocity * dt * 30.0f;
    syncItem();

    const Item& it = item();
    FloorSample sample;
    sampleFloor(level(), it.room, static_cast<int32_t>(position.x),
                static_cast<int32_t>(position.z), sample, false, NoRoom);
    // Y grows downward, so the ceiling is the smaller value.
    bool clear = static_cast<float>(sample.ceiling) <= position.y &&
                 position.y <= static_cast<float>(sample.floor) &&
                 isInsideRoom(position, it.room);
    if (clear) {
        notYetInside = false;
        return;
    }
    // Solid space counts as a hit only after one clear step, so a start inside a wall does not end
    // the flight.
    if (notYetInside) return;
    vec3 at = position - flightDirection * ImpactSetBack;
    spawnEffect(world, TypeImpact, it.room, static_cast<int32_t>(at.x),
                static_cast<int32_t>(at.y), static_cast<int32_t>(at.z), EffectRandomSprite);
    // Frees the slot; the World keeps this actor alive until this update returns.
    world->removeActor(itemIndex);
}
