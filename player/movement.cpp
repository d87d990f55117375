#include <algorithm>
#include <cmath>
#include <cstdlib>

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
    return s == StateSurfaceSwim || s == StateSurfaceBack || s == StateSurfaceLeft ||
           s == StateSurfaceRight;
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

vec3 floorDirection(const FloorSample& s, vec3 d) {
    vec3 n = normalize({static_cast<float>(-s.slopeX), -4.0f, static_cast<float>(-s.slopeZ)});
    vec3 t = {d.z, 0.0f, -d.x};
    vec3 np = n - t * dot(n, t);
    return normalize(cross(np, cross(d, np)));
}

void PlayerActor::preAnimate() {
    collectTriggers();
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
    if (turning) turnTime += fs;
    else turnTime = 0.0f;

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
                const vec3 feet{static_cast<float>(it.x), static_cast<float>(it.y),
                                static_cast<float>(it.z)};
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
        default:
            return;
    }
}

void PlayerActor::move() {
    if (length(velocity) < 0.001f) return;
    const float fs = frameStep;
    const vec3 old = position;
    position.x += velocity.x * fs * FramesPerSecond;
    position.y += velocity.y * fs * FramesPerSecond;
    position.z += velocity.z * fs * FramesPerSecond;
    float dy = velocity.y * fs * FramesPerSecond;

    FloorSample s;
    sampleFloor(level(), item().room, wholeUnits(position.x), wholeUnits(position.z), s, true,
                NoRoom);
    const bool intoObject = laySolidObjects(*world, itemIndex, old, position, bodyHeight(footing), s);
    const float floorY = static_cast<float>(s.floor), ceilingY = static_cast<float>(s.ceiling);
    const float below = floorY - position.y;
    const float above = position.y - ceilingY;

    // The pose's box at the current key frame, for the air tests.
    const Animation& anim = level().animations[animIndex];
    float minY = 0.0f, maxY = 0.0f;
    if (footing == FootingAir) {
        // Held at the last key, not wrapped: past its end the clock still
        // shows the animation's last pose, never its first.
        int64_t key = std::clamp<int64_t>(keyFrameClock(anim, animTime).key, 0,
                                          keyFrameCount(anim) - 1);
        if (const uint16_t* frame = currentKeyFrame(static_cast<int32_t>(key))) {
            BoundingBox box = keyFrameBox(frame);
            minY = box.min.y;
            maxY = box.max.y;
        }
    }

    bool ok = !intoObject && s.floor - s.ceiling >= bodyHeight(footing);
    if (ok) {
        switch (footing) {
            case FootingAir:
                ok = floorY - (old.y + maxY) >= -256.0f &&
                     (old.y + minY) - ceilingY >= (state == StateJumpUp ? 0.0f : -256.0f);
                break;
            case FootingGround:
                if (state == StateWalk || state == StateWalkBack)
                    ok = below >= -384.0f && below <= 384.0f;
                else if (state == StateStepRight || state == StateStepLeft)
                    ok = below >= -192.0f && below <= 192.0f;
                else ok = below >= -384.0f;
                break;
            case FootingHang: {
                ok = below >= 220.0f;
                if (ok) {
                    vec3 hands = position + forward() * HandReach;
                    int32_t room = s.roomAbove != NoRoom ? s.roomAbove : getRoom();
                    FloorSample ledge = sampleAt(room, hands.x, hands.z, true);
                    ok = std::fabs(position.y - HangDepth - static_cast<float>(ledge.floor)) < 64.0f;
                }
                break;
            }
            case FootingUnderwater: ok = below > 0.0f && above > 0.0f; break;
            case FootingSurface: ok = floorY - old.y >= 1.0f && above >= 1.0f; break;
            default: break;
        }
    }

    const bool firstHalf =
        (static_cast<int32_t>(anim.lastFrame) - anim.firstFrame) / 2 >
        static_cast<int32_t>(animTime * FramesPerSecond);

    if (!ok) {
        position = old;
        if (footing == FootingGround || footing == FootingHang) {
            if (below <= -640.0f && state == StateRun)
                setAnimation(firstHalf ? AnimRunIntoWallFirstHalf : AnimRunIntoWallSecondHalf, 0);
            else if (footing == FootingHang) setAnimation(AnimHang, -21);
            else if (wallStops(state)) setAnimation(AnimBlocked, 0);
            velocity.x = 0.0f;
            velocity.z = 0.0f;
        } else if (footing == FootingAir) {
            if (state == StateReach || state == StateJumpUp) {
                velocity.x = 0.0f;
                velocity.z = 0.0f;
                if ((old.y + minY) - ceilingY <= 0.0f && dy < 0.0f) {
                    velocity.y = 0.0f;
                    dy = 0.0f;
                }
            }
            if (velocity.x != 0.0f || velocity.z != 0.0f) {
                // Bounce off the wall at half the horizontal speed.
                setAnimation(AnimBounce, 0);
                velocity.x *= -0.5f;
                velocity.z *= -0.5f;
                if (dy < 0.0f) {
                    velocity.y = 0.0f;
                    position.y = old.y;
                } else {
                    position.y = old.y + dy;
                }
            } else {
                position.y = old.y + dy;
            }
        }
    } else if (footing == FootingGround) {
        int32_t d = wholeUnits(floorY - position.y);
        if (d >= 256 && state == StateMoveBack) {
            footing = FootingAir;  // stepped back over an edge
            setAnimation(AnimFall, 0);
        } else if (d >= 128 && state == StateWalk) {
            setAnimation(firstHalf ? AnimWalkStepDownFirstHalf : AnimWalkStepDownSecondHalf, 0);
            position.y = floorY;
        } else if (d >= 128 && state == StateWalkBack) {
            setAnimation(firstHalf ? AnimBackStepDownFirstHalf : AnimBackStepDownSecondHalf, 0);
            position.y = floorY;
        } else if (d >= 0) {
            position.y = std::min(position.y + fs * SinkSpeed, floorY);
        } else if (d >= -384 && d <= -128) {
            if (state == StateRun)
                setAnimation(firstHalf ? AnimRunStepUpFirstHalf : AnimRunStepUpSecondHalf, 0);
            else if (state == StateWalk)
                setAnimation(firstHalf ? AnimWalkStepUpFirstHalf : AnimWalkStepUpSecondHalf, 0);
            position.y = floorY;
        } else {
            position.y = floorY;
        }
    }
    syncItem();
    trackRoom();
}
