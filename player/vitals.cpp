// What keeps the player alive or not: breath under water, landings, the
// time since death, and what pick-ups give. The amounts are entity/damage.h's.
#include <algorithm>

#include "core/frame_state.h"
#include "entity/world.h"
#include "level/ids.h"
#include "player/player_actor.h"

namespace {

bool isActingState(int32_t s) {
    return s == StatePickUp || s == StateSwitch || s == StateSwitchBack || s == StateUseKey;
}

}  // namespace

void PlayerActor::keepVitals() {
    breathe();
    if (health <= 0) timeDead += frameStep;
    // A waiting press of action is used once it has made the player act.
    if (isActingState(state)) actionPressAge = -1.0f;
}

void PlayerActor::breathe() {
    const float fs = frameStep;
    if (footing != FootingUnderwater) {
        air = std::min(AirSeconds, air + fs * AirRefillRate);
        drowningTime = 0.0f;
        return;
    }
    if (air > 0.0f) {
        air = std::max(0.0f, air - fs);
        return;
    }
    drowningTime += fs;
    if (drowningTime >= DrowningInterval) {
        drowningTime -= DrowningInterval;
        takeDamage(DrowningDamage);
    }
}

void PlayerActor::land() { takeDamage(fallDamage(velocity.y)); }

void PlayerActor::collect(int32_t index) {
    const Item& pickUp = level().items[static_cast<size_t>(index)];
    if (pickUp.type == TypeHealth)
        health = std::min(MaxHealth, health + HealthPickUpAmount);
    else
        carried.add(pickUp.type);
    if (index == level().goalItem && goalReachedAt < 0.0f) goalReachedAt = world->worldTime;
}
