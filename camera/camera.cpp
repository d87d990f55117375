#include "camera/camera.h"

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
const vec3 Up{0, -1, 0};  // y grows downward

// The facing of a pitch and a heading.
vec3 facing(float rx, float ry) {
    float c = cosFloat(rx);
    return {c * sinFloat(ry), -sinFloat(rx), c * cosFloat(ry)};
}

vec3 itemPosition(const Item& item) {
    return {static_cast<float>(item.x), static_cast<float>(item.y), static_cast<float>(item.z)};
}

}  // namespace

Camera::Camera(World* world, Actor* owner, ViewPivot viewPivot)
    : Actor(world, owner ? owner->itemIndex : 0),
      owner(owner),
      viewPivot(std::move(viewPivot)) {
    if (owner) {
        room = owner->item().room;
        position -= facing(owner->rotation.x, owner->rotation.y) * 1024.0f;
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
        // The way back is taken where the fixed view began. A trigger stood
        // on for many steps activates again every step, when the eye is
        // already at the spot; those activations only extend the view.
        if (fixedCamera < 0) {
            savedPosition = position;
            savedRoom = room;
        }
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
    // A spot in another room held the eye exactly there: jump back, into the
    // room that holds the place jumped back to.
    if (fixedCamera >= 0 && level().cameraSpots[fixedCamera].room != savedRoom) {
        position = savedPosition;
        int32_t holder = roomHolding(level(), savedRoom, position);
        room = holder >= 0 ? holder : savedRoom;
    }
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
    angleOffset.x -= InputState.stickLeft.y * StickRadiansPerSecond * dt;
    angleOffset.y += InputState.stickLeft.x * StickRadiansPerSecond * dt;
}

void Camera::aimAtSpot() {
    const CameraSpot& spot = level().cameraSpots[fixedCamera];
    destination = {static_cast<float>(spot.x), static_cast<float>(spot.y), static_cast<float>(spot.z)};
    // A spot in another room holds the eye exactly there.
    if (spot.room != room) {
        position = destination;
        room = spot.room;
    }
    if (lookAtItem >= 0) target = itemPosition(level().items[lookAtItem]);
}

void Camera::follow() {
    vec3 dir = lookAtItem >= 0 ? normalize(itemPosition(level().items[lookAtItem]) - target)
                               : facing(rotation.x, rotation.y);
    if (owner->state == StateJumpBack && lookAtItem < 0) {
        // A side view of the jump back, from beside where the eye last was.
        vec3 side = normalize(vec3{-dir.z, 0, dir.x});
        vec3 wanted = savedPosition + side * SideViewDistance - vec3{0, SideViewRise, 0};
        destination = traceCameraPosition(level(), owner->getRoom(), target, wanted, clearance);
        return;
    }
    vec3 wanted = target - dir * FollowDistance;
    destination = traceCameraPosition(level(), owner->getRoom(), target, wanted, clearance);
    savedPosition = destination;
}

// The blend toward the destination is the way the eye really moves, so that
// way is traced: the eye slides along what it meets and keeps its clearance.
void Camera::moveTowardDestination(float dt) {
    EyePlace at{position, room};
    // An eye in no open space at all (it starts behind its owner, wherever
    // that lies) is first brought back along the march from the point it
    // looks at.
    if (roomHolding(level(), room, position) < 0) {
        at.position = traceCameraPosition(level(), owner->getRoom(), target, position, clearance);
        int32_t holder = roomHolding(level(), owner->getRoom(), at.position);
        at.room = holder >= 0 ? holder : owner->getRoom();
        keepClear(level(), at, clearance);
    }
    vec3 goal = lerp(at.position, destination, dt * (lookAtItem >= 0 ? 10.0f : 2.0f));
    at = moveEye(level(), at, goal, clearance);
    position = at.position;
    room = at.room;
}

void Camera::update() {
    float dt = frameStep;
    if (owner) {
        expire(dt);
        orbit(dt);
        rotation = owner->rotation + angleOffset;
        rotation.z = 0.0f;
        target = owner->position + (viewPivot ? viewPivot() : vec3{});
        if (fixedCamera >= 0) {
            aimAtSpot();
        } else {
            follow();
        }
        moveTowardDestination(dt);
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
    projMatrix[0] = f / aspect;
    projMatrix[5] = f;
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
