// The camera: an actor without an Item of its own that follows its owner from
// behind the owner's view point, orbits with the right mouse button or the
// stick, keeps out of walls, and obeys fixed-camera and look-at triggers. It
// writes the listener matrix every update and the frame matrices and the view
// frustum every frame.
#pragma once
#include <cstdint>
#include <functional>

#include "core/frustum.h"
#include "core/math.h"
#include "entity/actor.h"

// The offset from the owner's position to the point the camera looks at. The
// player supplies it (its view pivot); the camera takes it as a function so
// that it needs to know nothing of the player's class.
using ViewPivot = std::function<vec3()>;

class Camera : public Actor {
public:
    // owner may be null (a level without a player): the camera then holds a
    // still view from the middle of the first room, looking along +z.
    Camera(World* world, Actor* owner, ViewPivot viewPivot = {});

    int32_t getRoom() override;
    bool activate(TriggerAction* record) override;
    void update() override;
    void persistFields(Fields& fields) override;
    ~Camera() override;

    // First operation of its own: the frame's view, projection and frustum.
    virtual void setupView();

    Actor* owner = nullptr;
    // The view frustum, rebuilt by setupView every frame. The renderer only
    // reads it; the room walk narrows copies of its own.
    Frustum frustum;
    float fov = 75.0f;  // vertical, degrees
    float nearPlane = 128.0f;
    float farPlane = 1024.0f * 100.0f;
    // How near the eye may come to a wall, floor or ceiling: the near plane
    // plus a margin that keeps a wall along the edge of a 16:9 picture
    // (whose near plane reaches 175 to each side) out of it as well.
    float clearance = 128.0f + 64.0f;
    vec3 target;
    vec3 destination;
    vec3 savedPosition;  // where to come back to when a fixed camera ends
    int32_t savedRoom = 0;  // the room that held savedPosition when a fixed camera began
    vec3 angleOffset;    // x pitch, y yaw added to the owner's rotation
    mat4 cameraMatrix;   // camera to world, from the last update
    int32_t room = 0;    // the room that holds the eye
    float timer = 0.0f;  // seconds until a fixed camera and look-at end; 0 = none pending
    int32_t lookAtItem = -1;
    int32_t fixedCamera = -1;

private:
    void expire(float dt);
    void orbit(float dt);
    void aimAtSpot();
    void follow();
    void moveTowardDestination(float dt);

    ViewPivot viewPivot;
    // The mouse drag that orbits: where the last update left it, and which
    // press of the right button it belongs to.
    vec2 dragFrom;
    uint32_t dragPresses = 0;
    bool dragging = false;
};

// The World's camera as a Camera; null when it has none.
Camera* worldCamera(const World& world);
