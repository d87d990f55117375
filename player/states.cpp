#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "entity/world.h"
#include "objects/effect.h"
#include "player/player_actor.h"

namespace {

bool isOneOf(int32_t value, std::initializer_list<int32_t> set) {
    for (int32_t v : set)
        if (v == value) return true;
    return false;
}

bool isPickupType(int32_t type) {
    return (type >= 84 && type <= 87) || (type >= 89 && type <= 91) || type == 93 || type == 94 ||
           (type >= 110 && type <= 113) || type == 126 || (type >= 129 && type <= 132) ||
           type == 143;
}

// Ledge heights that the climb from standing reaches: the lowest and highest
// rise above the feet, the animation, and where it leaves the feet relative
// to the ledge (0: unchanged).
struct ClimbRow {
    int32_t above, upTo;
    int32_t anim;
    int32_t feetBelowLedge;
};
constexpr ClimbRow climbRows[] = {
    {384, 640, 50, 512},
    {641, 896, 42, 768},
    {897, 1920, 26, 0},
};

constexpr float HandReach = 128.0f;   // hands ahead of the root
constexpr float HangDepth = 735.0f;   // feet below the hands' ledge
constexpr int32_t GrabTolerance = 16;
constexpr int16_t SplashEffect = 153;

}  // namespace

int32_t PlayerActor::stateForAir() {
    rotation.x = 0.0f;
    float h = rotation.y;
    if (state == 11 && sinFloat(h) * velocity.x + cosFloat(h) * velocity.z < 0.0f) {
        velocity.x = 0.0f;
        velocity.z = 0.0f;
    }
    if ((state == 11 || state == 28) && (input & InputAction)) {
        if (state == 11 && velocity.y < 0.0f) return 11;  // grab only once falling
        vec3 hands = position + forward() * HandReach;
        FloorSample here = sampleAt(getRoom(), position.x, position.z, false);
        int32_t room = here.roomAbove != NoRoom ? here.roomAbove : getRoom();
        float handY = hands.y - HangDepth;
        FloorSample s = sampleAt(room, hands.x, hands.z, true);
        // Climb up through the rooms stacked above until one's ceiling is
        // above the hands; a loop of rooms cannot hold the search.
        for (size_t guard = 0; s.ceiling > handY && s.roomAbove != NoRoom &&
                               guard < level().rooms.size();
             ++guard) {
            room = s.roomAbove;
            s = sampleAt(room, hands.x, hands.z, true);
        }
        if (std::abs(static_cast<int32_t>(static_cast<float>(s.floor) - handY)) < GrabTolerance) {
            faceSectorEdge();
            position -= forward() * 96.0f;
            position.y = static_cast<float>(s.floor) + HangDepth;
            syncItem();
            footing = FootingHang;
            if (state == 11) return 10;
            setAnimation(96, -15);
            return state;
        }
    }
    if (state == 3) {
        if (input & InputAction) return 11;
        if ((input & InputWalk) && (input & InputForward)) return 52;
        return 3;
    }
    if (isOneOf(state, {9, 11, 25, 26, 27, 28, 52})) return state;
    setAnimation(34, 0);  // any other state: fall
    return state;
}

int32_t PlayerActor::stateForGround() {
    rotation.x = 0.0f;
    if (input == InputAction && pickUp()) return 39;
    if ((input & InputForward) && (input & InputBack) && (state == 1 || state == 2)) {
        setAnimation(146, 0);
        return state;
    }
    if (state == 15) {
        switch (input & (InputLeft | InputRight | InputForward | InputBack)) {
            case InputLeft: return 27;
            case InputRight: return 26;
            case InputForward: return 3;
            case InputBack: return 25;
            default: return 28;
        }
    }
    if (input & InputJump) {
        if ((input & InputForward) && state == 3) return 1;
        if (state == 1) return 3;
        return animIndex == 105 ? 32 : 15;
    }
    if (input & InputWalk) {
        if (input & InputForward) return 0;
        if (input & InputBack) return 16;
        if (input & InputLeft) return 22;
        if (input & InputRight) return 21;
        return 2;
    }
    if ((input & InputAction) && (input & InputForward) && (animIndex == 11 || animIndex == 103)) {
        vec3 ahead = position + forward() * 64.0f;
        FloorSample s = sampleAt(getRoom(), ahead.x, ahead.z, true);
        int32_t rise = static_cast<int32_t>(position.y) - s.floor;
        for (const ClimbRow& row : climbRows) {
            if (rise < row.above || rise > row.upTo) continue;
            if (row.feetBelowLedge) position.y = static_cast<float>(s.floor + row.feetBelowLedge);
            faceSectorEdge();
            syncItem();
            setAnimation(row.anim, 0);
            return state;
        }
    }
    if (input & InputForward) return 1;
    if (input & InputBack) return 5;
    if (input & InputLeft) return turnTime < 1.0f ? 7 : 20;
    if (input & InputRight) return turnTime < 1.0f ? 6 : 20;
    return 2;
}

int32_t PlayerActor::stateForSlide() {
    if (input & InputJump) return state == 24 ? 3 : 25;
    return state;
}

int32_t PlayerActor::stateForHang() {
    if (input & InputLeft) return 30;
    if (input & InputRight) return 31;
    if (!(input & InputForward)) return 10;
    vec3 hands = position + forward() * HandReach;
    FloorSample s = sampleAt(getRoom(), hands.x, hands.z, true);
    if (s.floor - s.ceiling >= 768) return (input & InputWalk) ? 54 : 19;
    return 10;
}

int32_t PlayerActor::stateForUnderwater() {
    if (input == InputAction && pickUp()) return 39;
    if (isOneOf(state, {3, 9, 11, 25, 26, 27, 28})) {
        spawnEffect(world, SplashEffect, static_cast<int16_t>(getRoom()),
                    static_cast<int32_t>(position.x), static_cast<int32_t>(position.y),
                    static_cast<int32_t>(position.z), EffectPlaySequence);
        setAnimation(112, 0);
        return state;
    }
    if (state == 52) {
        rotation.x = -PI / 2.0f;  // dive nose-down
        return 35;
    }
    if (input & InputJump) return 17;
    if (state == 17 || velocity.y > 50.0f) return 18;
    return 13;
}

int32_t PlayerActor::stateForSurface() {
    rotation.x = 0.0f;
    if (state == 55) return 55;
    if (!isOneOf(state, {2, 33, 34, 47, 48, 49})) {
        setAnimation(114, 0);
        return state;
    }
    if (input & InputForward) {
        if (input & InputJump) {
            rotation.x = -PI / 4.0f;
            setAnimation(119, 0);
            return state;
        }
        int32_t climbed = 0;
        if ((input & InputAction) && climbOutOfWater(climbed)) return climbed;
        return 34;
    }
    if (input & InputBack) return 47;
    if ((input & InputWalk) && (input & InputLeft)) return 48;
    if ((input & InputWalk) && (input & InputRight)) return 49;
    return 33;
}

int32_t PlayerActor::stateForDeath() { return 8; }

int32_t PlayerActor::stateFallback() {
    if (state == 35 || (state == 1 && (input & InputJump))) return state;
    switch (footing) {
        case FootingGround: return 2;
        case FootingHang: return 10;
        case FootingUnderwater: return 13;
        case FootingSurface: return 33;
        default: return 9;
    }
}

bool PlayerActor::pickUp() {
    auto& items = level().items;
    const Item& self = item();
    int32_t room = getRoom();
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.room != room || (it.flags & ItemFlagHidden)) continue;
        if (std::abs(it.x - self.x) > 256 || std::abs(it.z - self.z) > 256) continue;
        if (!isPickupType(it.type)) continue;
        rotation.x = 0.0f;
        interactionItem = static_cast<int32_t>(i);
        position = {static_cast<float>(it.x), static_cast<float>(it.y), static_cast<float>(it.z)};
        if (footing == FootingUnderwater) {
            position -= forward() * 256.0f;
            position.y -= 256.0f;
        }
        syncItem();
        return true;
    }
    return false;
}

bool PlayerActor::climbOutOfWater(int32_t& outState) {
    vec3 ahead = position + forward() * 32.0f;
    const Item& it = item();
    FloorSample water;
    sampleFloor(level(), it.room, it.x, it.z, water, false, NoRoom);
    if (water.roomAbove == NoRoom) return false;
    FloorSample ledge = sampleAt(water.roomAbove, ahead.x, ahead.z, false);
    int32_t rise = static_cast<int32_t>(position.y - static_cast<float>(ledge.floor));
    if (rise < 1 || rise > 256) return false;
    int32_t before = animIndex;
    if (!changeState(2)) {
        outState = 2;
        return true;
    }
    outState = state;
    // Stand listed but not open at this frame: stay in the water and try again
    // next update. Moving onto the ledge still at the surface would leave the
    // player floating on dry land with nothing to end it. The animation it
    // opens may carry its own climbing-out state rather than 2.
    if (animIndex == before) return true;
    faceSectorEdge();
    position = {ahead.x, static_cast<float>(ledge.floor), ahead.z};
    item().room = static_cast<int16_t>(water.roomAbove);
    syncItem();
    return true;
}
