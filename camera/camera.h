// The camera: an actor without an Item of its own that follows its owner from
// behind the owner's view point, orbits with the right mouse button or the
// stick, keeps its owner in sight and out of walls, and obeys fixed-camera and
// look-at triggers. It writes the listener matrix every update and the frame
// matrices and the view frustum every frame.
#pragma once
#include <cstdint>
#include <functional>

#include "camera/obstacles.h"
#include "core/frustum.h"
#include "core/math.h"
#include "entity/actor.h"

// The offset from the owner's position to the point the camera looks at. The
// player supplies it (its view pivot); the camera takes it as a function so
// that it needs to know nothing of the player's class.
using ViewPivot = std::function<vec3()>;

struct EyePlace;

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

    // Pictures wider than this keep its horizontal field and narrow the
    // vertical one, so that the near plane stays inside the clearance.
    static constexpr float MaxAspect = 2.8f;
    // How near the eye may come to the point it looks at before the owner's
    // model fades, and where it is no longer drawn at all.
    static constexpr float MinDistance = 256.0f;
    static constexpr float HideDistance = 128.0f;

    Actor* owner = nullptr;
    // The view frustum, rebuilt by setupView every frame. The renderer only
    // reads it; the room walk narrows copies of its own.
    Frustum frustum;
    float fov = 75.0f;  // vertical, degrees
    // Near enough that the whole near plane (119 units from the eye at its
    // corners in a 16:9 picture, 160 at MaxAspect) lies inside the clearance.
    float nearPlane = 64.0f;
    float farPlane = 1024.0f * 100.0f;
    // How near the eye may come to a wall, floor, ceiling or static: nearer,
    // the near plane would cut the face open onto the empty space behind it.
    float clearance = 192.0f;
    vec3 target;
    vec3 destination;
    vec3 savedPosition;  // the last follow destination, where the jump back's side view is taken from
    vec3 angleOffset;    // x pitch, y yaw added to the owner's rotation
    mat4 cameraMatrix;   // camera to world, from the last update
    int32_t room = 0;    // the room that holds the eye
    float timer = 0.0f;  // seconds until a fixed camera and look-at end; 0 = none pending
    int32_t lookAtItem = -1;
    int32_t fixedCamera = -1;

private:
    void expire(float dt);
    void orbit(float dt);
    void easeOrbitBack(float dt);
    void aimAtSpot(float dt);
    vec3 wantedEye() const;
    bool beginSwitchOut(const EyePlace& best);
    void follow(float dt);
    void placeEye(vec3 candidate);
    float switchProgress(float dt);
    void publishFade();

    ViewPivot viewPivot;
    vec3 viewPoint;  // the owner's, this update
    StaticBoxes statics;
    // The mouse drag that orbits: where the last update left it, and which
    // press of the right button it belongs to.
    vec2 dragFrom;
    uint32_t dragPresses = 0;
    bool dragging = false;
    bool orbiting = false;  // the mouse button or the stick moved the orbit this update
    vec3 ownerWasAt;
    // A switch into or out of a fixed view: asked for by a trigger or by the
    // timer, then either a cut or a short move from where the eye was.
    bool switchAsked = false;
    float switchTime = -1.0f;  // seconds into the move; below 0 none
    vec3 switchFrom;
};

// The World's camera as a Camera; null when it has none.
Camera* worldCamera(const World& world);
