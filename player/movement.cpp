#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

#include "core/frame_state.h"
#include "entity/keyframe.h"
#include "entity/world.h"
#include "level/fixed_point.h"
#include "level/ids.h"
#include "player/player_actor.h"
#include "player/solid_objects.h"

namespace {

struct StateRate {
    int32_t state;
    float rate;  // radians per second
};
// A state that is not listed gets rate 0, and preAnimate then ignores left and right for its
// heading.
constexpr StateRate TurnRates[] = {
    {StateMoveBack, 3.0f * PI / 4.0f},
    {StateSwim, 3.0f * PI / 4.0f},
    {StateGlide, 3.0f * PI / 4.0f},
    {StateTreadWater, 2.0f * PI / 3.0f},
    {StateSurfaceTread, 2.0f * PI / 3.0f},
    {StateSurfaceSwim, 2.0f * PI / 3.0f},
    {StateSurfaceBack, 2.0f * PI / 3.0f},
    {StateRun, PI},
    {StateFastTurn, PI},
    {StateWalk, PI / 2.0f},
    {StateTurnRight, PI / 2.0f},
    {StateTurnLeft, PI / 2.0f},
    {StateForwardJump, PI / 3.0f},
    {StateWalkBack, PI / 3.0f},
};

struct StateOffset {
    int32_t state;
    float offset;  // added to the heading
};
// Lets the player travel in another direction than it faces: facing 0 in StateMoveBack gives a
// moveAngle of PI, so it moves towards -z.
constexpr StateOffset MoveOffsets[] = {
    {StateMoveBack, PI},
    {StateWalkBack, PI},
    {StateJumpBack, PI},
    {StateSlideBack, PI},
    {StateSurfaceBack, PI},
    {StateStepRight, PI / 2.0f},
    {StateJumpRight, PI / 2.0f},
    {StateShimmyRight, PI / 2.0f},
    {StateSurfaceRight, PI / 2.0f},
    {StateStepLeft, -PI / 2.0f},
    {StateJumpLeft, -PI / 2.0f},
    {StateShimmyLeft, -PI / 2.0f},
    {StateSurfaceLeft, -PI / 2.0f},
};

bool isSurfaceSwimState(int32_t s) {
    return s == StateSurfaceSwim || s == StateSurfaceBack || s == StateSurfaceLeft || s == StateSurfaceRight;
}

// A blocked move on the ground stops into the blocked stand except in these.
bool wallStops(int32_t s) { return s != StateNoWallStop && s != StateTurnAround; }

constexpr float MaxLean = PI / 18.0f;
constexpr float SinkSpeed = 2048.0f;  // units per second towards a lower floor

}  // namespace

float turnRate(int32_t state) {
    for (const StateRate& r : TurnRates)
        if (r.state == state) return r.rate;
    return 0.0f;
}

float moveAngleOffset(int32_t state) {
    for (const StateOffset& o : MoveOffsets)
        if (o.state == state) return o.offset;
    return 0.0f;
}

// Tilts the level heading d to follow the floor and returns it at length 1. With slopeZ 1 and d
// towards +z the result is (0, -1, 4) / sqrt(17): one unit up for four along.
vec3 floorDirection(const FloorSample& s, vec3 d) {
    vec3 n = normalize({static_cast<float>(-s.slopeX), -4.0f, static_cast<float>(-s.slopeZ)});
    vec3 t = {d.z, 0.0f, -d.x};
    // Removes the tilt across the heading, so walking along the side of a slope stays level and
    // straight.
    vec3 np = n - t * dot(n, t);
    return normalize(cross(np, cross(d, np)));
}

void PlayerActor::preAnimate() {
    collectTriggers();
    keepVitals();
    const float fs = frameStep;
    const bool left = input & InputLeft, right = input & InputRight;

    if (state == StateRun && (left || right)) {
        if (left) rotation.z -= fs * PI / 18.0f;
        if (right) rotation.z += fs * PI / 18.0f;
        rotation.z = std::clamp(rotation.z, -MaxLean, MaxLean);
    } else {
        float k = std::min(fs * 8.0f, 1.0f);
        rotation.z -= rotation.z * k;
    }

    bool turning = state == StateTurnRight || state == StateTurnLeft || state == StateFastTurn;
    if (turning)
        turnTime += fs;
    else
        turnTime = 0.0f;

    float rate = turnRate(state);
    if (rate > 0.0f) {
        float a = fs * rate;
        float c = cosFloat(a), sn = sinFloat(a);
        if (left) {
            rotation.y -= a;
            vec3 v = velocity;
            velocity.x = v.x * c - v.z * sn;
            velocity.z = v.x * sn + v.z * c;
        }
        if (right) {
            rotation.y += a;
            vec3 v = velocity;
            velocity.x = v.x * c + v.z * sn;
            velocity.z = v.z * c - v.x * sn;
        }
        if (footing == FootingUnderwater && (input & (InputForward | InputBack))) {
            if (input & InputBack) rotation.x += a / 2.0f;
            if (input & InputForward) rotation.x -= a / 2.0f;
            rotation.x = std::clamp(rotation.x, -PI / 2.0f, PI / 2.0f);
        }
    }
    moveAngle = rotation.y + moveAngleOffset(state);
}

void PlayerActor::computeVelocity() {
    const float fs = frameStep;
    switch (footing) {
        case FootingAir:
            velocity.y += fs * FramesPerSecond * 6.0f;  // gravity: 6 units per frame per frame
            return;
        case FootingGround:
        case FootingSlide:
        case FootingHang:
        case FootingSurface: {
            const Animation& a = level().animations[animIndex];
            float speed = fixedToFloat(a.speed) + animTime * FramesPerSecond * fixedToFloat(a.acceleration);
            if (isSurfaceSwimState(state)) speed = 15.0f;
            if (animIndex == AnimTurnAroundEnd) speed = -speed;
            vec3 heading = {sinFloat(moveAngle), 0.0f, cosFloat(moveAngle)};
            if (footing == FootingSurface) {
                velocity = heading * speed;
                return;
            }
            const Item& it = item();
            FloorSample s;
            if (footing == FootingHang) {
                // The ledge under the hands, in the room above when it is there.
                vec3 hands = position + forward() * HandReach;
                s = sampleAt(it.room, hands.x, hands.z, false);
                if (s.roomAbove != NoRoom && static_cast<float>(s.floor) >= it.y - HangDepth)
                    s = sampleAt(s.roomAbove, hands.x, hands.z, false);
            } else {
                sampleFloor(level(), it.room, it.x, it.z, s, false, NoRoom);
                const vec3 feet{static_cast<float>(it.x), static_cast<float>(it.y), static_cast<float>(it.z)};
                laySolidObjects(*world, itemIndex, feet, feet, bodyHeight(footing), s);
            }
            velocity = floorDirection(s, heading) * speed;
            return;
        }
        case FootingUnderwater: {
            float speed = 0.0f;
            if (animIndex == AnimSurfaceDive) speed = 15.0f;
            if (state == StateSwim) speed = 35.0f;
            if (speed != 0.0f) {
                velocity = forward() * speed;
            } else {
                float k = std::min(fs * 2.0f, 1.0f);
                velocity -= velocity * k;
            }
            return;
        }
        default: return;
    }
}

// One step of the player: the velocity moves it, the floor and ceiling at the
// new point (with the world objects laid over them) decide whether the step
// is allowed in its footing, and a blocked step is taken back and answered by
// the footing's reaction; an allowed step on the ground follows the floor.

namespace {

// Slower than this the player stands: no step, no collision, no room check.
constexpr float MinMoveSpeed = 0.001f;
// A jump's pose box may reach this far into the floor or ceiling ahead and
// still pass: the box bounds the whole pose, limbs and all, not the body.
constexpr float AirBoxOverlap = 256.0f;
// The highest step up the ground move climbs, walking or running.
constexpr int32_t MaxStepUp = 384;
// The deepest step down a walk (forward or back) takes; a run goes off any drop.
constexpr int32_t MaxWalkStepDown = 384;
// A side step climbs and descends only half a full step.
constexpr int32_t MaxSideStep = 192;
// A rise or drop smaller than this needs no step animation: the feet rise onto
// it or sink to it.
constexpr int32_t MinStepHeight = 128;
// Moving back, a floor this far below is past an edge: the player falls at once.
constexpr int32_t EdgeDrop = 256;
// A hanging player's feet stay this far above the floor under them; where it
// rises closer, the shimmy stops.
constexpr float MinHangClearance = 220.0f;
// Shimmying, the ledge may rise or fall this much under the hands; the grab
// itself needs a closer fit.
constexpr float ShimmyLedgeTolerance = 64.0f;
// Running into a wall at least this high bumps off it; a lower one only stops the run.
constexpr float MinBumpWallHeight = 640.0f;
// At the surface the floor and the ceiling at the new point must both lie at
// least this far from the player: where one meets it, a shore or a wall stops the swim.
constexpr float SurfaceClearance = 1.0f;
// A jump into a wall comes back at half its horizontal speed.
constexpr float WallBounce = -0.5f;
// The hang animation's frame (from its start) a blocked shimmy settles into.
constexpr int32_t ShimmyStopFrame = 21;

// The step animations of a state, one for each half of the cycle the step
// starts from, so the feet land as they were.
struct StepAnimation {
    int32_t state;
    int32_t firstHalf, secondHalf;
};
constexpr StepAnimation StepDownAnimations[] = {
    {StateWalk, AnimWalkStepDownFirstHalf, AnimWalkStepDownSecondHalf},
    {StateWalkBack, AnimBackStepDownFirstHalf, AnimBackStepDownSecondHalf},
};
constexpr StepAnimation StepUpAnimations[] = {
    {StateRun, AnimRunStepUpFirstHalf, AnimRunStepUpSecondHalf},
    {StateWalk, AnimWalkStepUpFirstHalf, AnimWalkStepUpSecondHalf},
};

const StepAnimation* stepAnimation(std::span<const StepAnimation> rows, int32_t state) {
    for (const StepAnimation& row : rows)
        if (row.state == state) return &row;
    return nullptr;
}

}  // namespace

struct MoveProbe {
    vec3 old;         // the position before the step
    float dy;         // the step's vertical part
    FloorSample s;    // at the new point, the world objects laid over it
    bool intoObject;  // the path ran into the side of a world object
    float floorY, ceilingY;
    float below;       // floor under the new point (negative: the floor is above it)
    float above;       // ceiling over the new point
    float minY, maxY;  // the pose box's top and bottom (y points down); in the air only
};

namespace {

// The pose box at the old height, against the floor and ceiling ahead. A jump
// up may not reach into the ceiling at all: it stops rising under it.
bool airMoveAllowed(int32_t state, const MoveProbe& p) {
    const float ceilingLimit = state == StateJumpUp ? 0.0f : -AirBoxOverlap;
    return p.floorY - (p.old.y + p.maxY) >= -AirBoxOverlap && (p.old.y + p.minY) - p.ceilingY >= ceilingLimit;
}

bool groundMoveAllowed(int32_t state, float below) {
    if (state == StateWalk || state == StateWalkBack) return below >= -MaxStepUp && below <= MaxWalkStepDown;
    if (state == StateStepRight || state == StateStepLeft)
        return below >= -MaxSideStep && below <= MaxSideStep;
    return below >= -MaxStepUp;
}

bool underwaterMoveAllowed(const MoveProbe& p) { return p.below > 0.0f && p.above > 0.0f; }

bool surfaceMoveAllowed(const MoveProbe& p) {
    return p.floorY - p.old.y >= SurfaceClearance && p.above >= SurfaceClearance;
}

}  // namespace

void PlayerActor::move() {
    if (length(velocity) < MinMoveSpeed) return;
    const vec3 old = position;
    const float dy = integrateVelocity();
    const MoveProbe p = probeMove(old, dy);
    const bool allowed = moveAllowed(p);
    if (!allowed)
        reactToBlockedMove(p);
    else if (footing == FootingGround)
        followGround(p.floorY);
    if (footing == FootingAir) stopAtFloor(allowed ? p.floorY : floorUnderFeet());
    syncItem();
    trackRoom();
}

// Moves `position` by one update of `velocity`; the result is the vertical part.
float PlayerActor::integrateVelocity() {
    const float fs = frameStep;
    position.x += velocity.x * fs * FramesPerSecond;
    position.y += velocity.y * fs * FramesPerSecond;
    position.z += velocity.z * fs * FramesPerSecond;
    return velocity.y * fs * FramesPerSecond;
}

// The floor and ceiling at the new point, in the room before the move.
MoveProbe PlayerActor::probeMove(vec3 old, float dy) {
    MoveProbe p;
    p.old = old;
    p.dy = dy;
    sampleFloor(level(), item().room, wholeUnits(position.x), wholeUnits(position.z), p.s, true, NoRoom);
    p.intoObject = laySolidObjects(*world, itemIndex, old, position, bodyHeight(footing), p.s);
    p.floorY = static_cast<float>(p.s.floor);
    p.ceilingY = static_cast<float>(p.s.ceiling);
    p.below = p.floorY - position.y;
    p.above = position.y - p.ceilingY;
    p.minY = 0.0f;
    p.maxY = 0.0f;
    if (footing == FootingAir) {
        const BoundingBox box = currentPoseBox();
        p.minY = box.min.y;
        p.maxY = box.max.y;
    }
    return p;
}

// The current key frame's box; empty when the frame lies outside the frame data.
BoundingBox PlayerActor::currentPoseBox() const {
    const Animation& anim = level().animations[animIndex];
    // Held at the last key, not wrapped: past its end the clock still shows
    // the animation's last pose, never its first.
    int64_t key = std::clamp<int64_t>(keyFrameClock(anim, animTime).key, 0, keyFrameCount(anim) - 1);
    if (const uint16_t* frame = currentKeyFrame(static_cast<int32_t>(key))) return keyFrameBox(frame);
    return {};
}

// Room for the body between floor and ceiling, then the footing's own test.
bool PlayerActor::moveAllowed(const MoveProbe& p) {
    if (p.intoObject || p.s.floor - p.s.ceiling < bodyHeight(footing)) return false;
    switch (footing) {
        case FootingAir: return airMoveAllowed(state, p);
        case FootingGround: return groundMoveAllowed(state, p.below);
        case FootingHang: return p.below >= MinHangClearance && ledgeStillInHands(p);
        case FootingUnderwater: return underwaterMoveAllowed(p);
        case FootingSurface: return surfaceMoveAllowed(p);
        default: return true;  // sliding: room for the body is the whole test
    }
}

// The ledge ahead of the new point is still at the hands' height.
bool PlayerActor::ledgeStillInHands(const MoveProbe& p) {
    vec3 hands = position + forward() * HandReach;
    int32_t room = p.s.roomAbove != NoRoom ? p.s.roomAbove : getRoom();
    FloorSample ledge = sampleAt(room, hands.x, hands.z, true);
    return std::fabs(position.y - HangDepth - static_cast<float>(ledge.floor)) < ShimmyLedgeTolerance;
}

// The step is taken back; on the ground or hanging the player stops at the
// wall, in the air it drops or bounces off it.
void PlayerActor::reactToBlockedMove(const MoveProbe& p) {
    position = p.old;
    if (footing == FootingGround || footing == FootingHang)
        stopAtWall(p.below);
    else if (footing == FootingAir)
        reactToBlockedJump(p);
}

// On the ground or hanging: stop, bumping off a high wall when running.
void PlayerActor::stopAtWall(float below) {
    if (below <= -MinBumpWallHeight && state == StateRun)
        setAnimationForHalf(AnimRunIntoWallFirstHalf, AnimRunIntoWallSecondHalf);
    else if (footing == FootingHang)
        setAnimation(AnimHang, -ShimmyStopFrame);
    else if (wallStops(state))
        setAnimation(AnimBlocked, 0);
    velocity.x = 0.0f;
    velocity.z = 0.0f;
}

// A reach or a jump up loses its horizontal speed and stops rising when its
// pose meets the ceiling; any other jump still moving sideways bounces off the
// wall. The vertical motion goes on.
void PlayerActor::reactToBlockedJump(const MoveProbe& p) {
    float dy = p.dy;
    if (state == StateReach || state == StateJumpUp) {
        velocity.x = 0.0f;
        velocity.z = 0.0f;
        if ((p.old.y + p.minY) - p.ceilingY <= 0.0f && dy < 0.0f) {
            velocity.y = 0.0f;
            dy = 0.0f;
        }
    }
    if (velocity.x != 0.0f || velocity.z != 0.0f)
        bounceOffWall(p.old.y, dy);
    else
        position.y = p.old.y + dy;
}

// Rising, the bounce also ends the rise.
void PlayerActor::bounceOffWall(float oldY, float dy) {
    setAnimation(AnimBounce, 0);
    velocity.x *= WallBounce;
    velocity.z *= WallBounce;
    if (dy < 0.0f) {
        velocity.y = 0.0f;
        position.y = oldY;
    } else {
        position.y = oldY + dy;
    }
}

// An allowed step on the ground: down a step or up one with the step
// animations, sinking onto a lower floor, or off an edge backwards.
void PlayerActor::followGround(float floorY) {
    const int32_t d = wholeUnits(floorY - position.y);  // the floor below the feet
    if (d >= EdgeDrop && state == StateMoveBack) {
        footing = FootingAir;
        setAnimation(AnimFall, 0);
        return;
    }
    const StepAnimation* down = stepAnimation(StepDownAnimations, state);
    if (d >= MinStepHeight && down) {
        setAnimationForHalf(down->firstHalf, down->secondHalf);
        position.y = floorY;
    } else if (d >= 0) {
        position.y = std::min(position.y + frameStep * SinkSpeed, floorY);
    } else {
        const StepAnimation* up = stepAnimation(StepUpAnimations, state);
        if (d >= -MaxStepUp && d <= -MinStepHeight && up) setAnimationForHalf(up->firstHalf, up->secondHalf);
        position.y = floorY;
    }
}

// A jump or fall that reaches the floor in this step ends on it: the feet
// never sink into the floor for a step before the footing lands them.
void PlayerActor::stopAtFloor(float floorY) {
    if (position.y > floorY) position.y = floorY;
}

// The floor where the player now stands, the world objects laid over it: a
// blocked jump has gone back to its old point, whose floor the step did not probe.
float PlayerActor::floorUnderFeet() {
    FloorSample s;
    sampleFloor(level(), item().room, wholeUnits(position.x), wholeUnits(position.z), s, true, NoRoom);
    laySolidObjects(*world, itemIndex, position, position, bodyHeight(footing), s);
    return static_cast<float>(s.floor);
}

// Starts the first animation while the current one is in its first half,
// the second otherwise, each at its first frame.
void PlayerActor::setAnimationForHalf(int32_t firstHalf, int32_t secondHalf) {
    const Animation& anim = level().animations[animIndex];
    const bool inFirstHalf = (static_cast<int32_t>(anim.lastFrame) - anim.firstFrame) / 2 >
                             static_cast<int32_t>(animTime * FramesPerSecond);
    setAnimation(inFirstHalf ? firstHalf : secondHalf, 0);
}
