#include "camera/camera.h"

#include <algorithm>
#include <cmath>

#include "camera/blend.h"
#include "camera/eye_space.h"
#include "camera/trace.h"
#include "core/frame_matrices.h"
#include "core/frame_state.h"
#include "core/input_state.h"
#include "entity/world.h"
#include "level/ids.h"
#include "sound/listener.h"

namespace {

constexpr float FollowDistance = 1024.0f + 256.0f;
constexpr float SideViewDistance = 2048.0f;
constexpr float SideViewRise = 512.0f;
constexpr float MouseRadiansPerPixel = 0.01f;
constexpr float StickRadiansPerSecond = 2.0f;
// The orbit's pitch (the owner's own included) stays short of straight over
// or under the view point, where the eye would loop past the player's axis.
constexpr float MaxPitch = 75.0f * PI / 180.0f;
// The share of the orbit offset given back per second once nothing holds it
// and the owner moves.
constexpr float OrbitEaseBack = 2.0f;
// The owner counts as moving when its position changed more than this in a step.
constexpr float OwnerMoveThreshold = 1.0f;
// Farther than this from the point looked at, the eye is drawn in toward it
// along its line: it stays near enough to see the player while it catches up.
constexpr float MaxDistance = 2048.0f;
constexpr float RaisedElevation = 45.0f * PI / 180.0f;
// Turns tried each way round the player, in even steps up to half a turn: a
// narrow gap between a wall and a static needs a fine one.
constexpr int LookRoundSteps = 12;
// The short move into or out of a fixed view sharing the eye's room.
constexpr float SwitchSeconds = 0.5f;
const vec3 Up{0, -1, 0};  // y grows downward

// The facing of a pitch and a heading.
vec3 facing(float rx, float ry) {
    float c = cosFloat(rx);
    return {c * sinFloat(ry), -sinFloat(rx), c * cosFloat(ry)};
}

vec3 itemPosition(const Item& item) {
    return {static_cast<float>(item.x), static_cast<float>(item.y), static_cast<float>(item.z)};
}

vec3 spotPosition(const CameraSpot& spot) {
    return {static_cast<float>(spot.x), static_cast<float>(spot.y), static_cast<float>(spot.z)};
}

// Eases in and out: the move starts and ends at rest.
float smoothStep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The candidate eye brought into sight of the point looked at: pulled in
// along its line to the first clear point, and no farther out than
// MaxDistance. False when the line has no clear point.
bool inSight(const EyeWorld& world, int32_t room, vec3 target, vec3 candidate, EyePlace& out) {
    vec3 way = candidate - target;
    float distance = length(way);
    if (distance > MaxDistance) candidate = target + way * (MaxDistance / distance);
    return traceCameraPosition(world, room, target, candidate, out);
}

// The wanted eye, turned about the vertical through the point looked at.
vec3 turnedRound(vec3 target, vec3 wanted, float angle) {
    vec3 v = wanted - target;
    float c = cosFloat(angle), s = sinFloat(angle);
    return target + vec3{v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

// The wanted eye raised: the view from above the player.
vec3 raised(vec3 target, vec3 wanted) {
    vec3 v = wanted - target;
    float across = static_cast<float>(squareRoot(v.x * v.x + v.z * v.z)), distance = length(v);
    if (across < 1.0f) return wanted;
    float c = cosFloat(RaisedElevation), s = sinFloat(RaisedElevation);
    return target + vec3{v.x / across * c * distance, -s * distance, v.z / across * c * distance};
}

// Where the eye should be: the wanted place brought into sight, or, when
// something stands close behind the player there, a place that sees the
// player from farther off: where the eye is now, the view from above, or the
// nearest turn round the player (to the side the eye is on first). False
// when no place round the player is clear.
bool placeRound(const EyeWorld& world, int32_t room, vec3 target, vec3 wanted, vec3 eye, EyePlace& best) {
    float reach = inSight(world, room, target, wanted, best) ? length(best.position - target) : 0.0f;
    float enough = std::min(length(wanted - target), Camera::MinDistance);
    if (reach >= enough) return true;
    vec3 toEye = eye - target, toWanted = wanted - target;
    float side = toWanted.x * toEye.z - toWanted.z * toEye.x < 0.0f ? 1.0f : -1.0f;
    auto consider = [&](vec3 other) {
        EyePlace p;
        float r = inSight(world, room, target, other, p) ? length(p.position - target) : 0.0f;
        if (r > reach) {
            best = p;
            reach = r;
        }
        return reach >= enough;
    };
    // Where the eye is now saw the player a step ago, and often still does.
    if (consider(eye) || consider(raised(target, wanted))) return true;
    for (int k = 1; k <= LookRoundSteps; ++k) {
        float angle = static_cast<float>(k) * PI / LookRoundSteps;
        if (consider(turnedRound(target, wanted, side * angle))) return true;
        if (k < LookRoundSteps && consider(turnedRound(target, wanted, -side * angle))) return true;
    }
    return reach > 0.0f;
}

}  // namespace

Camera::Camera(World* world, Actor* owner, ViewPivot viewPivot)
    : Actor(world, owner ? owner->itemIndex : 0),
      owner(owner),
      viewPivot(std::move(viewPivot)),
      statics(world->level) {
    if (owner) {
        room = owner->item().room;
        position -= facing(owner->rotation.x, owner->rotation.y) * 1024.0f;
        ownerWasAt = owner->position;
    } else {
        // Nobody to follow: a still view from the middle of the first room
        // (validation guarantees there is one), looking along +z.
        const Room& first = level().rooms[0];
        room = 0;
        position = {static_cast<float>(int64_t{first.info.x} + int64_t{first.xSectors} * 512),
                    static_cast<float>((int64_t{first.info.yTop} + first.info.yBottom) / 2),
                    static_cast<float>(int64_t{first.info.z} + int64_t{first.zSectors} * 512)};
        rotation = {};
        target = position + vec3{0, 0, 1024};
        destination = savedPosition = position;
        cameraMatrix = lookAt(position, target, Up);
    }
}

Camera::~Camera() = default;

// The room the eye is in, at a fixed spot as anywhere else: the room walk
// must start where the eye is, or it draws nothing.
int32_t Camera::getRoom() { return room; }

bool Camera::activate(TriggerAction* record) {
    pendingTriggers = record;
    // A camera without an owner keeps its still view; the list still goes on.
    if (!owner) {
        processTriggers();
        return true;
    }
    if (record->timer != 0.0f) timer = record->timer;
    // Indices come from trigger words, which load-time validation does not
    // tie to the level's tables: one that points nowhere is ignored.
    int32_t param = record->param;
    if (record->action == ActionCameraTarget && param >= 0 &&
        static_cast<size_t>(param) < level().items.size()) {
        lookAtItem = param;
    }
    if (record->action == ActionCamera && param >= 0 &&
        static_cast<size_t>(param) < level().cameraSpots.size()) {
        // A trigger stood on activates again every step, when the eye is
        // already at the spot: only a new spot is a switch.
        if (fixedCamera != param) switchAsked = true;
        fixedCamera = param;
    }
    processTriggers();
    return true;
}

void Camera::expire(float dt) {
    if (timer <= 0.0f) return;
    timer -= dt;
    if (timer > 0.0f) return;
    timer = 0.0f;
    if (fixedCamera >= 0) switchAsked = true;
    fixedCamera = -1;
    lookAtItem = -1;
}

void Camera::orbit(float dt) {
    constexpr int button = MouseRight - MouseLeft;
    bool held = InputState.down[MouseRight];
    if (held) {
        // A new press drags from where it went down; after that from where
        // the last update left off, so each movement counts once.
        if (!dragging || dragPresses != InputState.mousePressCount[button]) {
            dragFrom = InputState.mousePressPos[button];
            dragPresses = InputState.mousePressCount[button];
        }
        vec2 drag = InputState.mousePos - dragFrom;
        angleOffset.y += drag.x * MouseRadiansPerPixel;
        angleOffset.x -= drag.y * MouseRadiansPerPixel;
        dragFrom = InputState.mousePos;
    }
    dragging = held;
    vec2 stick = InputState.stickLeft;
    angleOffset.x -= stick.y * StickRadiansPerSecond * dt;
    angleOffset.y += stick.x * StickRadiansPerSecond * dt;
    orbiting = held || stick.x != 0.0f || stick.y != 0.0f;

    float pitch = std::clamp(owner->rotation.x + angleOffset.x, -MaxPitch, MaxPitch);
    angleOffset.x = pitch - owner->rotation.x;
    angleOffset.y = angleDelta(0.0f, angleOffset.y);
}

// Let go, the orbit drifts back behind the owner as the owner moves on; an
// owner standing still keeps the view the player turned to.
void Camera::easeOrbitBack(float dt) {
    bool moved = length(owner->position - ownerWasAt) > OwnerMoveThreshold;
    ownerWasAt = owner->position;
    if (orbiting || !moved) return;
    float keep = std::max(0.0f, 1.0f - OrbitEaseBack * dt);
    angleOffset.x *= keep;
    angleOffset.y *= keep;
}

// Seconds into a running switch move, advanced by dt; the eased share of the
// way it has covered, or a negative value when none runs.
float Camera::switchProgress(float dt) {
    if (switchTime < 0.0f) return -1.0f;
    switchTime += dt;
    if (switchTime >= SwitchSeconds) {
        switchTime = -1.0f;
        return 1.0f;
    }
    return smoothStep(switchTime / SwitchSeconds);
}

void Camera::aimAtSpot(float dt) {
    const CameraSpot& spot = level().cameraSpots[fixedCamera];
    destination = spotPosition(spot);
    if (lookAtItem >= 0) target = itemPosition(level().items[lookAtItem]);
    if (switchAsked) {
        switchAsked = false;
        // A spot that shares the eye's room is reached by a short move; one
        // in another room by a cut.
        switchTime = spot.room == room ? 0.0f : -1.0f;
        switchFrom = position;
    }
    float progress = switchProgress(dt);
    if (progress >= 0.0f && progress < 1.0f) {
        placeEye(blendAround(target, switchFrom, destination, progress));
        return;
    }
    // The spot is the level's choice: the eye is exactly there.
    position = destination;
    room = spot.room;
}

vec3 Camera::wantedEye() const {
    vec3 dir = lookAtItem >= 0 ? normalize(itemPosition(level().items[lookAtItem]) - target)
                               : facing(rotation.x, rotation.y);
    if (owner->state == StateJumpBack && lookAtItem < 0) {
        // A side view of the jump back, from beside where the eye last was.
        vec3 side = normalize(vec3{-dir.z, 0, dir.x});
        return savedPosition + side * SideViewDistance - vec3{0, SideViewRise, 0};
    }
    return target - dir * FollowDistance;
}

// Out of a fixed view: a short move where the follow view shares the spot's
// room, a cut otherwise, and from a spot farther from the player than the eye
// ever trails. False after a cut, which places the eye at once.
bool Camera::beginSwitchOut(const EyePlace& best) {
    switchAsked = false;
    switchFrom = position;
    if (best.room == room && length(position - target) <= MaxDistance) {
        switchTime = 0.0f;
        return true;
    }
    switchTime = -1.0f;
    position = best.position;
    room = best.room;
    return false;
}

void Camera::follow(float dt) {
    const EyeWorld eyeWorld{level(), statics, clearance};
    EyePlace best;
    bool found = placeRound(eyeWorld, owner->getRoom(), target, wantedEye(), position, best);
    destination = found ? best.position : position;
    if (owner->state != StateJumpBack || lookAtItem >= 0) savedPosition = destination;
    if (switchAsked && !beginSwitchOut(best)) return;

    float progress = switchProgress(dt);
    float share = dt * (lookAtItem >= 0 ? 10.0f : 2.0f);
    vec3 candidate = progress >= 0.0f ? blendAround(target, switchFrom, destination, progress)
                                      : blendAround(target, position, destination, share);
    EyePlace eye;
    bool clear = inSight(eyeWorld, owner->getRoom(), target, candidate, eye);
    if (!clear || length(eye.position - target) < MinDistance) {
        if (found && length(best.position - target) >= MinDistance) {
            // Lost: the way round is blocked close to the player while a
            // place farther off sees the player. The eye is placed there.
            eye = best;
        } else if (!clear && length(position - target) <= MaxDistance &&
                   keepsClearance(eyeWorld, EyePlace{position, room}, target)) {
            // Nowhere round the player is clear (a pocket between a wall and
            // a static): the eye stays where it is until the player is out.
            eye = {position, room};
        }
    }
    position = eye.position;
    room = eye.room;
}

// On the way to a fixed spot, which may lie as far off as the level likes.
void Camera::placeEye(vec3 candidate) {
    EyePlace eye;
    traceCameraPosition(EyeWorld{level(), statics, clearance}, owner->getRoom(), target, candidate, eye);
    position = eye.position;
    room = eye.room;
}

// The owner's model fades as the eye comes near its view point (which the
// target is unless a fixed view looks at an Item).
void Camera::publishFade() {
    float distance = length(position - viewPoint);
    world->fadedItem = owner->itemIndex;
    world->fadedOpacity = std::clamp((distance - HideDistance) / (MinDistance - HideDistance), 0.0f, 1.0f);
}

void Camera::update() {
    float dt = frameStep;
    if (owner) {
        expire(dt);
        orbit(dt);
        easeOrbitBack(dt);
        rotation = owner->rotation + angleOffset;
        rotation.z = 0.0f;
        viewPoint = owner->position + (viewPivot ? viewPivot() : vec3{});
        target = viewPoint;
        if (fixedCamera >= 0) {
            aimAtSpot(dt);
        } else {
            follow(dt);
        }
        publishFade();
        cameraMatrix = lookAt(position, target, Up);
    }
    listenerMatrix = cameraMatrix;
}

void Camera::setupView() {
    viewInvMatrix = cameraMatrix;
    viewMatrix = inverse(viewInvMatrix);

    // A minimised window reports a zero client size; keep the shape of the
    // designed 1280 x 720 window rather than divide by zero.
    float aspect = 1280.0f / 720.0f;
    if (windowWidth > 0 && windowHeight > 0) {
        aspect = static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
    }
    float f = 1.0f / static_cast<float>(tangent(fov * 0.5f * PI / 180.0f));
    projMatrix = identity();
    projMatrix[0] = f / std::min(aspect, MaxAspect);
    projMatrix[5] = f * std::max(aspect / MaxAspect, 1.0f);
    projMatrix[10] = (nearPlane + farPlane) / (nearPlane - farPlane);
    projMatrix[11] = -1.0f;
    projMatrix[14] = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
    projMatrix[15] = 0.0f;
    viewProjMatrix = multiply(projMatrix, viewMatrix);

    viewPosition = {viewInvMatrix[12], viewInvMatrix[13], viewInvMatrix[14]};
    frustum.eye = viewPosition;
    frustum.setFromViewProj();
}

Camera* worldCamera(const World& w) { return dynamic_cast<Camera*>(w.camera.get()); }
