/*
 * Picks the state the player should ask for next, with one method per footing, from the control
 * bits, the current state and floor samples. Tests run in order and the first that returns wins,
 * so their order is the priority between controls held together. Plain cases return a state
 * constant; where an animation must start at once, the code calls setAnimation and returns the
 * member state as read after that call. Grabbing a ledge, climbing, picking up and leaving the
 * water also move the player, writing position first and then calling syncItem. Heights grow
 * downward, so a higher floor has a smaller y.
 */
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "entity/world.h"
#include "level/ids.h"
#include "objects/effect.h"
#include "player/player_actor.h"

namespace {

bool isOneOf(int32_t value, std::initializer_list<int32_t> set) {
    for (int32_t v : set)
        if (v == value) return true;
    return false;
}

// Ledge heights that the climb from standing reaches: the lowest and highest
// rise above the feet, the animation, and where it leaves the feet relative
// to the ledge (0: unchanged).
struct ClimbRow {
    // Both ends are inclusive, and since the rise is in whole units the rows leave no gap between
    // 384 and 1920.
    int32_t above, upTo;
    int32_t anim;
    int32_t feetBelowLedge;
};
constexpr ClimbRow ClimbRows[] = {
    {384, 640, AnimClimbLow, 512},
    {641, 896, AnimClimbHigh, 768},
    {897, 1920, AnimJumpToLedge, 0},
};

constexpr int32_t GrabTolerance = 16;

}  // namespace

// Levelling the pitch first keeps forward() horizontal, so the hands are exactly HandReach ahead
// at the height of the feet. A grab needs action held, and only the reach and jump-up states try
// it.
int32_t PlayerActor::stateForAir() {
    rotation.x = 0.0f;
    float h = rotation.y;
    // The sum is the horizontal speed along the facing; below zero the player drifts backwards,
    // away from what it reaches for, so the drift is stopped.
    if (state == StateReach && sinFloat(h) * velocity.x + cosFloat(h) * velocity.z < 0.0f) {
        velocity.x = 0.0f;
        velocity.z = 0.0f;
    }
    if ((state == StateReach || state == StateJumpUp) && (input & InputAction)) {
        if (state == StateReach && velocity.y < 0.0f) return StateReach;  // grab only once falling
        vec3 hands = position + forward() * HandReach;
        FloorSample here = sampleAt(getRoom(), position.x, position.z, false);
        int32_t room = here.roomAbove != NoRoom ? here.roomAbove : getRoom();
        // With the feet at y = 1000 the hands are at 265. A ledge floor from 250 to 280 is then
        // within the tolerance, and the feet end 735 below whichever floor was found.
        float handY = hands.y - HangDepth;
        FloorSample s = sampleAt(room, hands.x, hands.z, true);
        // Climb up through the rooms stacked above until one's ceiling is
        // above the hands; a loop of rooms cannot hold the search.
        for (size_t guard = 0; s.ceiling > handY && s.roomAbove != NoRoom && guard < level().rooms.size();
             ++guard) {
            room = s.roomAbove;
            s = sampleAt(room, hands.x, hands.z, true);
        }
        if (std::abs(wholeUnits(static_cast<float>(s.floor) - handY)) < GrabTolerance) {
            faceSectorEdge();
            // Backs away along the heading as it stands after faceSectorEdge, so the two calls
            // cannot be swapped.
            position -= forward() * 96.0f;
            position.y = static_cast<float>(s.floor) + HangDepth;
            syncItem();
            footing = FootingHang;
            // A reach gets to the hang by asking for its state, while a jump straight up is put
            // into the hang animation directly.
            if (state == StateReach) return StateHang;
            setAnimation(AnimHang, -15);
            return state;
        }
    }
    if (state == StateForwardJump) {
        if (input & InputAction) return StateReach;
        if ((input & InputWalk) && (input & InputForward)) return StateDiveJump;
        return StateForwardJump;
    }
    if (isOneOf(state, {StateFall, StateReach, StateJumpBack, StateJumpRight, StateJumpLeft, StateJumpUp,
                        StateDiveJump}))
        return state;
    setAnimation(AnimFall, 0);  // any other state: fall
    return state;
}

int32_t PlayerActor::stateForGround() {
    rotation.x = 0.0f;
    if (actionAlone() && pickUp()) return StatePickUp;
    if ((input & InputForward) && (input & InputBack) && (state == StateRun || state == StateStand)) {
        setAnimation(AnimTurnAround, 0);
        return state;
    }
    // Only a single direction picks a directional jump: forward and left together match no case
    // and give the jump straight up.
    if (state == StateJumpPrep) {
        switch (input & (InputLeft | InputRight | InputForward | InputBack)) {
            case InputLeft: return StateJumpLeft;
            case InputRight: return StateJumpRight;
            case InputForward: return StateForwardJump;
            case InputBack: return StateJumpBack;
            default: return StateJumpUp;
        }
    }
    if (input & InputJump) {
        // With jump and forward still held, a forward jump asks for the run first; once in the
        // run, the next line asks for another jump.
        if ((input & InputForward) && state == StateForwardJump) return StateRun;
        if (state == StateRun) return StateForwardJump;
        return animIndex == AnimSlideBack ? StateSlideBack : StateJumpPrep;
    }
    if (input & InputWalk) {
        if (input & InputForward) return StateWalk;
        if (input & InputBack) return StateWalkBack;
        if (input & InputLeft) return StateStepLeft;
        if (input & InputRight) return StateStepRight;
        return StateStand;
    }
    if ((input & InputAction) && (input & InputForward) &&
        (animIndex == AnimBlocked || animIndex == AnimStand)) {
        vec3 ahead = position + forward() * 64.0f;
        FloorSample s = sampleAt(getRoom(), ahead.x, ahead.z, true);
        // Widened to 64 bits so that an extreme floor value cannot overflow the subtraction.
        int64_t rise = int64_t{wholeUnits(position.y)} - s.floor;
        for (const ClimbRow& row : ClimbRows) {
            if (rise < row.above || rise > row.upTo) continue;
            // With the feet at y = 0 and the ledge at -600, the rise of 600 picks the first row
            // and puts the feet at -600 + 512 = -88. A rise of 1000 picks the last row, which
            // leaves the height alone.
            if (row.feetBelowLedge) position.y = static_cast<float>(s.floor + row.feetBelowLedge);
            faceSectorEdge();
            syncItem();
            setAnimation(row.anim, 0);
            return state;
        }
    }
    // At a switch or key hole, a press of action stops the player to use it
    // rather than run on, so that W held there and then E works.
    if (actionRequested() && switchWithinUse()) return StateStand;
    if (input & InputForward) return StateRun;
    if (input & InputBack) return StateMoveBack;
    if (input & InputLeft) return turnTime < 1.0f ? StateTurnLeft : StateFastTurn;
    if (input & InputRight) return turnTime < 1.0f ? StateTurnRight : StateFastTurn;
    return StateStand;
}

int32_t PlayerActor::stateForSlide() {
    if (input & InputJump) return state == StateSlide ? StateForwardJump : StateJumpBack;
    return state;
}

int32_t PlayerActor::stateForHang() {
    if (input & InputLeft) return StateShimmyLeft;
    if (input & InputRight) return StateShimmyRight;
    if (!(input & InputForward)) return StateHang;
    vec3 hands = position + forward() * HandReach;
    FloorSample s = sampleAt(getRoom(), hands.x, hands.z, true);
    // Climbing up needs at least 768 between floor and ceiling at the hands; with less the player
    // keeps hanging.
    if (s.floor - s.ceiling >= 768) return (input & InputWalk) ? StateClimbUpWalk : StateClimbUp;
    return StateHang;
}

int32_t PlayerActor::stateForUnderwater() {
    if (actionAlone() && pickUp()) return StatePickUp;
    // These states mean the player has just come in from the air, so the splash is spawned where
    // it stands before the animation changes.
    if (isOneOf(state, {StateForwardJump, StateFall, StateReach, StateJumpBack, StateJumpRight, StateJumpLeft,
                        StateJumpUp})) {
        spawnEffect(world, TypeSplash, static_cast<int16_t>(getRoom()), wholeUnits(position.x),
                    wholeUnits(position.y), wholeUnits(position.z), EffectPlaySequence);
        setAnimation(AnimEnterWater, 0);
        return state;
    }
    if (state == StateDiveJump) {
        rotation.x = -PI / 2.0f;  // dive nose-down
        return StateDive;
    }
    if (input & InputJump) return StateSwim;
    // Positive y speed is downward, so a player sinking faster than 50 glides before it treads
    // water.
    if (state == StateSwim || velocity.y > 50.0f) return StateGlide;
    return StateTreadWater;
}

int32_t PlayerActor::stateForSurface() {
    rotation.x = 0.0f;
    if (state == StateClimbOutOfWater) return StateClimbOutOfWater;
    if (!isOneOf(state, {StateStand, StateSurfaceTread, StateSurfaceSwim, StateSurfaceBack, StateSurfaceLeft,
                         StateSurfaceRight})) {
        setAnimation(AnimReachSurface, 0);
        return state;
    }
    if (input & InputForward) {
        if (input & InputJump) {
            // A negative pitch points down: at -45 degrees forward() has a y of about +0.71.
            rotation.x = -PI / 4.0f;
            setAnimation(AnimSurfaceDive, 0);
            return state;
        }
        int32_t climbed = 0;
        if ((input & InputAction) && climbOutOfWater(climbed)) return climbed;
        return StateSurfaceSwim;
    }
    if (input & InputBack) return StateSurfaceBack;
    if ((input & InputWalk) && (input & InputLeft)) return StateSurfaceLeft;
    if ((input & InputWalk) && (input & InputRight)) return StateSurfaceRight;
    return StateSurfaceTread;
}

int32_t PlayerActor::stateForDeath() { return StateDeath; }

int32_t PlayerActor::stateFallback() {
    // Keeps a dive, or a run with jump held, instead of dropping to the resting state of the
    // footing.
    if (state == StateDive || (state == StateRun && (input & InputJump))) return state;
    switch (footing) {
        case FootingGround: return StateStand;
        case FootingHang: return StateHang;
        case FootingUnderwater: return StateTreadWater;
        case FootingSurface: return StateSurfaceTread;
        default: return StateFall;
    }
}

// The whole input word is compared, so any other control bit rules it out. With nothing held, a
// press still waiting counts as well.
bool PlayerActor::actionAlone() const {
    return input == InputAction || (input == 0 && actionPressAge >= 0.0f);
}

// Takes the first match in item order, not the nearest. Reach is 256 on x and on z separately, and
// height is not compared. The item is only remembered in interactionItem here; onAnimFrame hides
// and collects it later in the animation.
bool PlayerActor::pickUp() {
    auto& items = level().items;
    const Item& self = item();
    int32_t room = getRoom();
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.room != room || (it.flags & ItemFlagHidden)) continue;
        if (std::abs(int64_t{it.x} - self.x) > 256 || std::abs(int64_t{it.z} - self.z) > 256) continue;
        if (!isPickupType(it.type)) continue;
        rotation.x = 0.0f;
        interactionItem = static_cast<int32_t>(i);
        position = {static_cast<float>(it.x), static_cast<float>(it.y), static_cast<float>(it.z)};
        if (footing == FootingUnderwater) {
            // The pitch was zeroed above, so this backs off horizontally only; the next line then
            // raises the player 256 above the item.
            position -= forward() * 256.0f;
            position.y -= 256.0f;
        }
        syncItem();
        return true;
    }
    return false;
}

// A true result means outState is set, not that the player has moved: it stays in place unless
// changeState succeeds and the animation changes.
bool PlayerActor::climbOutOfWater(int32_t& outState) {
    vec3 ahead = position + forward() * 32.0f;
    const Item& it = item();
    FloorSample water;
    sampleFloor(level(), it.room, it.x, it.z, water, false, NoRoom);
    if (water.roomAbove == NoRoom) return false;
    FloorSample ledge = sampleAt(water.roomAbove, ahead.x, ahead.z, false);
    int32_t rise = wholeUnits(position.y - static_cast<float>(ledge.floor));
    // The ledge must be 1 to 256 above the feet; a floor level with them or lower is no ledge.
    if (rise < 1 || rise > 256) return false;
    int32_t before = animIndex;
    if (!changeState(StateStand)) {
        outState = StateStand;
        return true;
    }
    outState = state;
    // Stand listed but not open at this frame: stay in the water and try again
    // next update. Moving onto the ledge still at the surface would leave the
    // player floating on dry land with nothing to end it. The animation it
    // opens may carry its own climbing-out state rather than StateStand.
    if (animIndex == before) return true;
    faceSectorEdge();
    // Uses the point worked out before faceSectorEdge, so the player lands on the spot whose floor
    // was sampled. The room is set to the one above, where that sample was taken.
    position = {ahead.x, static_cast<float>(ledge.floor), ahead.z};
    item().room = static_cast<int16_t>(water.roomAbove);
    syncItem();
    return true;
}
