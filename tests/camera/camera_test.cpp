#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "app/input.h"
#include "camera/camera.h"
#include "core/frame_matrices.h"
#include "core/frame_state.h"
#include "core/input_state.h"
#include "entity/actor.h"
#include "sound/listener.h"
#include "tests/camera/camera_fixture.h"
#include "tests/kit_fixture.h"
#include "tools/levelkit/builder.h"

namespace {

using namespace camfix;

// Up is negative y, so this view point lies 768 above the owner's origin.
const vec3 Pivot{0, -768, 0};
// Has to match where the fixture places Item 0, since the expected positions are computed from
// this and not from the actor.
const vec3 OwnerAt{5120, 0, 5120};

// Unit view direction for a pitch and a yaw. Yaw 0 looks along +z and yaw -PI/2 along -x. A
// positive pitch gives a negative y, which is upward here, so an eye placed behind that direction
// sinks toward the floor.
vec3 facing(float rx, float ry) {
    return {std::cos(rx) * std::sin(ry), -std::sin(rx), std::cos(rx) * std::cos(ry)};
}

float distance(vec3 a, vec3 b) { return length(a - b); }

// Matrices are stored column by column, so the fourth column, elements 12 to 14, holds the
// position.
vec3 translation(const mat4& m) { return {m[12], m[13], m[14]}; }

class CameraTest : public ::testing::Test {
protected:
    // The globals outlive a test, so they are reset before the World loads. If loading fails, the
    // assertion returns before the actor is built on a null World, and gtest skips the test body.
    void SetUp() override {
        resetFrameState();
        resetInputState();
        resetFrameMatrices();
        w = loadLogicWorld(cameraLevel());
        ASSERT_TRUE(w);
        owner = std::make_unique<Actor>(w.get(), OwnerItem);
    }

    // Sets the rotation before construction because the eye's starting place is derived from it. A
    // second call in the same test destroys the earlier camera, so references from earlier calls
    // must not be used after it.
    Camera& makeCamera(vec3 ownerRotation) {
        owner->rotation = ownerRotation;
        cam = std::make_unique<Camera>(w.get(), owner.get(), [] { return Pivot; });
        w->activeCamera = cam.get();
        return *cam;
    }

    // Updates the camera alone, not the World, so the owner stays where the test put it. Needs
    // makeCamera first, and leaves frameStep set afterwards.
    void run(int steps, float dt) {
        frameStep = dt;
        for (int i = 0; i < steps; ++i) cam->update();
    }

    // Hands the camera one trigger action the way the player does: through
    // the owner's trigger walk.
    void trigger(uint16_t action, int32_t param, float timer) {
        // Two nodes: the first is a bare head that links to the second, which carries the action.
        records.push_back(std::make_unique<TriggerAction[]>(2));
        TriggerAction* r = records.back().get();
        r[1] = {action, param, timer, nullptr};
        r[0].next = &r[1];
        owner->pendingTriggers = &r[0];
        owner->processTriggers();
        // A failed assertion here leaves this helper, not the calling test.
        ASSERT_EQ(owner->pendingTriggers, nullptr) << "the camera takes every action";
    }

    vec3 spot(int32_t i) const {
        const CameraSpot& s = w->level.cameraSpots[i];
        return {float(s.x), float(s.y), float(s.z)};
    }

    // Members are destroyed in reverse order, so the camera goes before its owner and both go
    // before the World they point into.
    std::unique_ptr<World> w;
    std::unique_ptr<Actor> owner;
    std::unique_ptr<Camera> cam;
    // Keeps the trigger nodes at a fixed address for the rest of the test; growing the vector
    // moves the pointers, not the arrays.
    std::vector<std::unique_ptr<TriggerAction[]>> records;
};

TEST_F(CameraTest, FollowConvergesBehindTheTarget) {
    const vec3 rot{0.2f, 0.5f, 0};
    Camera& c = makeCamera(rot);
    vec3 dir = facing(rot.x, rot.y);
    EXPECT_LT(distance(c.position, OwnerAt - dir * 1024.0f), 0.01f) << "starts behind the owner";
    EXPECT_EQ(c.getRoom(), HallRoom);

    const float dt = 1.0f / 30.0f;
    run(300, dt);
    vec3 wanted = OwnerAt + Pivot - dir * 1280.0f;
    EXPECT_LT(distance(c.position, wanted), 0.05f);
    EXPECT_FLOAT_EQ(c.rotation.x, rot.x);
    EXPECT_FLOAT_EQ(c.rotation.y, rot.y);
    EXPECT_EQ(c.target, OwnerAt + Pivot);
    EXPECT_EQ(std::memcmp(listenerMatrix.m, c.cameraMatrix.m, sizeof listenerMatrix.m), 0);
    EXPECT_EQ(translation(listenerMatrix), c.position);
    EXPECT_EQ(c.savedPosition, c.destination);

    // The owner steps on along its facing: the eye, now on the same line
    // but farther back, covers 2 x dt of the remaining way per step.
    owner->position += dir * 600.0f;
    for (int i = 0; i < 5; ++i) {
        vec3 before = c.position;
        run(1, dt);
        EXPECT_LT(distance(c.destination, wanted + dir * 600.0f), 0.05f);
        float ratio = distance(c.position, c.destination) / distance(before, c.destination);
        EXPECT_NEAR(ratio, 1.0f - 2.0f * dt, 1e-3f) << "step " << i;
    }
}

TEST_F(CameraTest, MouseAndStickOrbitTheOwner) {
    struct Case {
        const char* name;
        bool rightButton;
        vec2 drag;
        vec2 stick;
        int steps;
        float wantPitch, wantYaw;
    } cases[] = {
        // Two updates each: a drag counts once, not once per update.
        {"drag 100 pixels right", true, {100, 0}, {}, 2, 0.0f, 1.0f},
        {"drag 50 pixels down", true, {0, 50}, {}, 2, -0.5f, 0.0f},
        {"move without the button", false, {100, 50}, {}, 2, 0.0f, 0.0f},
        {"stick fully right for a second", false, {}, {1, 0}, 30, 0.0f, 2.0f},
        {"stick half up for a second", false, {}, {0, -0.5f}, 30, 1.0f, 0.0f},
        // The pitch stops short of straight over or under the view point.
        {"stick fully up for a second", false, {}, {0, -1}, 30, 75.0f * PI / 180.0f, 0.0f},
        {"drag 300 pixels up", true, {0, -300}, {}, 2, 75.0f * PI / 180.0f, 0.0f},
        {"drag 300 pixels down", true, {0, 300}, {}, 2, -75.0f * PI / 180.0f, 0.0f},
        // The yaw is kept within half a turn either way.
        {"stick fully right for two seconds", false, {}, {1, 0}, 60, 0.0f, 4.0f - 2.0f * PI},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        resetInputState();
        Camera& c = makeCamera({0, 0.25f, 0});
        InputState.down[MouseRight] = k.rightButton;
        InputState.mousePressPos[MouseRight - MouseLeft] = {200, 200};
        InputState.mousePos = vec2{200, 200} + k.drag;
        InputState.stickLeft = k.stick;
        run(k.steps, 1.0f / 30.0f);
        EXPECT_NEAR(c.angleOffset.x, k.wantPitch, 1e-4f);
        EXPECT_NEAR(c.angleOffset.y, k.wantYaw, 1e-4f);
        EXPECT_EQ(c.angleOffset.z, 0.0f);
        EXPECT_FLOAT_EQ(c.rotation.y, 0.25f + c.angleOffset.y);
    }
}

// The drag is measured from where the button went down, then from where the
// last update left off; a new press between two updates starts again from
// its own position even though the button reads as held at both.
TEST_F(CameraTest, MouseDragRestartsAtEachPress) {
    resetInputState();
    Camera& c = makeCamera({0, 0.25f, 0});
    auto press = [](float x) {
        setControlValue(MouseRight, {x, 100});
        setKeyDown(MouseRight, true);
    };
    press(200);
    setControlValue(MouseRight, {300, 100});
    run(1, 1.0f / 30.0f);
    EXPECT_NEAR(c.angleOffset.y, 1.0f, 1e-5f);
    setKeyDown(MouseRight, false);
    press(100);
    setControlValue(MouseRight, {150, 100});
    run(1, 1.0f / 30.0f);
    EXPECT_NEAR(c.angleOffset.y, 1.5f, 1e-5f) << "from the new press, not from 300";
    run(1, 1.0f / 30.0f);
    EXPECT_NEAR(c.angleOffset.y, 1.5f, 1e-5f) << "a movement counts once";
    EXPECT_EQ(InputState.mousePressPos[MouseRight - MouseLeft].x, 100.0f)
        << "the camera leaves the input alone";
}

// The limit holds for the orbit and the owner's own pitch together (a
// swimmer pitched down): the eye never loops past the player's axis.
TEST_F(CameraTest, PitchLimitCountsTheOwnersPitch) {
    Camera& c = makeCamera({0.5f, 0, 0});
    InputState.stickLeft = {0, -1};
    run(60, 1.0f / 30.0f);
    EXPECT_NEAR(c.rotation.x, 75.0f * PI / 180.0f, 1e-5f);
    EXPECT_NEAR(c.angleOffset.x, 75.0f * PI / 180.0f - 0.5f, 1e-5f);
}

// Let go, the orbit offset eases back behind the owner once the owner
// moves; an owner standing still keeps the view the player turned to.
TEST_F(CameraTest, OrbitEasesBackOnceTheOwnerMoves) {
    Camera& c = makeCamera({0, 0, 0});
    InputState.stickLeft = {1, -0.5f};
    run(20, 1.0f / 30.0f);
    InputState.stickLeft = {};
    vec3 turned = c.angleOffset;
    ASSERT_GT(turned.y, 1.0f);
    run(30, 1.0f / 30.0f);
    EXPECT_EQ(c.angleOffset, turned) << "standing: held";
    for (int i = 0; i < 60; ++i) {
        owner->position.z += 20.0f;
        run(1, 1.0f / 30.0f);
    }
    EXPECT_LT(std::abs(c.angleOffset.y), 0.02f * turned.y) << "two seconds of running: back behind";
    EXPECT_LT(std::abs(c.angleOffset.x), 0.02f * std::abs(turned.x));
    // Holding the stick while running keeps the orbit where it is driven.
    InputState.stickLeft = {0.5f, 0};
    owner->position.z += 20.0f;
    run(1, 1.0f / 30.0f);
    EXPECT_GT(c.angleOffset.y, 0.02f);
}

TEST_F(CameraTest, FixedCameraInAnotherRoomHoldsForItsTimerThenCutsBack) {
    Camera& c = makeCamera({0, 0.5f, 0});
    run(400, 1.0f / 32.0f);
    vec3 before = c.position;

    trigger(ActionCamera, AnnexSpot, 5.0f);
    EXPECT_EQ(c.fixedCamera, AnnexSpot);

    // 1/32 s steps add up to 5 s exactly.
    for (int i = 0; i < 159; ++i) {
        run(1, 1.0f / 32.0f);
        ASSERT_EQ(c.position, spot(AnnexSpot)) << "step " << i;
        ASSERT_EQ(c.getRoom(), AnnexRoom);
    }
    EXPECT_EQ(translation(listenerMatrix), spot(AnnexSpot));
    EXPECT_EQ(c.target, OwnerAt + Pivot) << "looks at the owner's view point";

    // Back by a cut to where it follows from: the owner has not moved.
    run(1, 1.0f / 32.0f);
    EXPECT_EQ(c.fixedCamera, -1);
    EXPECT_EQ(c.timer, 0.0f);
    EXPECT_EQ(c.getRoom(), HallRoom);
    EXPECT_EQ(c.position, c.destination);
    EXPECT_LT(distance(c.position, before), 1.0f);
}

TEST_F(CameraTest, FixedCameraInTheSameRoomIsReachedAndLeftByAShortMove) {
    Camera& c = makeCamera({0, 0.5f, 0});
    run(400, 1.0f / 32.0f);
    vec3 before = c.position;

    trigger(ActionCamera, HallSpot, 2.0f);
    run(1, 1.0f / 32.0f);
    EXPECT_GT(distance(c.position, before), 0.0f) << "moving";
    EXPECT_LT(distance(c.position, before), 0.05f * distance(before, spot(HallSpot))) << "eased in";
    run(14, 1.0f / 32.0f);
    EXPECT_NE(c.position, spot(HallSpot));
    run(1, 1.0f / 32.0f);
    EXPECT_EQ(c.position, spot(HallSpot)) << "there after half a second";
    run(47, 1.0f / 32.0f);
    EXPECT_EQ(c.fixedCamera, HallSpot);

    run(1, 1.0f / 32.0f);
    EXPECT_EQ(c.fixedCamera, -1);
    EXPECT_LT(distance(c.position, spot(HallSpot)), 0.05f * distance(before, spot(HallSpot)))
        << "no cut back";
    run(15, 1.0f / 32.0f);
    EXPECT_LT(distance(c.position, before), 1.0f) << "back behind the owner after half a second";
}

TEST_F(CameraTest, LookAtWithoutTimerStaysAndEndsWithAPendingTimer) {
    Camera& c = makeCamera({0, 0.5f, 0});
    trigger(ActionCameraTarget, LookItem, 0.0f);
    // A timer of zero sets no end, so the look-at still holds after 30 seconds.
    run(900, 1.0f / 30.0f);
    EXPECT_EQ(c.lookAtItem, LookItem);
    EXPECT_EQ(c.timer, 0.0f);
    const Item& it = w->level.items[LookItem];
    vec3 target = OwnerAt + Pivot;
    vec3 toItem = normalize(vec3{float(it.x), float(it.y), float(it.z)} - target);
    // The eye sits on the line from the Item through the owner's view point, 1280 beyond it, which
    // keeps the owner between the eye and the Item.
    EXPECT_LT(distance(c.position, target - toItem * 1280.0f), 0.5f);
    // The third column, elements 8 to 10, points backwards, from the target to the eye.
    vec3 back{c.cameraMatrix[8], c.cameraMatrix[9], c.cameraMatrix[10]};
    EXPECT_LT(distance(back, normalize(c.position - target)), 1e-5f) << "looks at the owner";

    // A timer already pending ends the look-at with it.
    trigger(ActionCamera, HallSpot, 2.0f);
    trigger(ActionCameraTarget, LookItem, 0.0f);
    // The look-at's zero timer leaves the pending 2 seconds alone. They last 64 steps of 1/32 s,
    // so both views hold through step 63 and end together on the next.
    EXPECT_EQ(c.timer, 2.0f);
    run(63, 1.0f / 32.0f);
    EXPECT_EQ(c.lookAtItem, LookItem);
    EXPECT_EQ(c.fixedCamera, HallSpot);
    EXPECT_EQ(c.target, (vec3{float(it.x), float(it.y), float(it.z)})) << "fixed: looks at the item";
    run(1, 1.0f / 32.0f);
    EXPECT_EQ(c.lookAtItem, -1);
    EXPECT_EQ(c.fixedCamera, -1);
}

TEST_F(CameraTest, TriggerIndicesOutsideTheLevelAreIgnored) {
    Camera& c = makeCamera({0, 0, 0});
    trigger(ActionCamera, 2, 3.0f);           // two spots only
    trigger(ActionCameraTarget, 1000, 0.0f);  // two Items plus the spare slots
    trigger(ActionCamera, -1, 0.0f);
    EXPECT_EQ(c.fixedCamera, -1);
    EXPECT_EQ(c.lookAtItem, -1);
    run(10, 1.0f / 30.0f);
    EXPECT_EQ(c.getRoom(), HallRoom);
}

TEST_F(CameraTest, WantedPositionBehindAWallIsDrawnInToTheClearPartOfItsLine) {
    // Facing +z, 576 units from the wall row's edge: the eye is wanted 1280
    // behind, which lies inside the wall row.
    Camera& c = makeCamera({0, 0, 0});
    owner->position = {5600, 0, 1600};
    run(300, 1.0f / 30.0f);
    EXPECT_GE(c.position.z, float(WallRowEnd) + c.clearance - 0.05f) << "its clearance from the wall";
    EXPECT_NEAR(c.position.x, 5600.0f, 0.05f) << "straight behind";
    EXPECT_GE(distance(c.position, c.target), Camera::MinDistance);
    EXPECT_LT(distance(c.position, c.destination), 0.05f);
    EXPECT_EQ(c.getRoom(), HallRoom);
}

// The owner crawling where no place round it keeps the clearance: the eye
// can only be held at the view point, and the owner's model is not drawn
// (the renderer reads this); in the open it is drawn solid.
TEST_F(CameraTest, TheOwnerIsHiddenWhenTheEyeMustComeToItsViewPoint) {
    LevelBuilder kit = cameraKit();
    int32_t crawl = kit.addRoom(openGrid(20480, 8192, 2, 2, 0, -1));  // 256 high
    w = loadLogicWorld(kit.build());
    ASSERT_TRUE(w);
    owner = std::make_unique<Actor>(w.get(), OwnerItem);
    cam = std::make_unique<Camera>(w.get(), owner.get(), [] { return vec3{0, -128, 0}; });
    run(30, 1.0f / 30.0f);
    EXPECT_EQ(w->fadedItem, OwnerItem);
    EXPECT_EQ(w->fadedOpacity, 1.0f) << "in the hall, from afar";

    w->level.items[OwnerItem].room = static_cast<int16_t>(crawl);
    owner->position = {20992, 0, 8704};
    run(30, 1.0f / 30.0f);
    EXPECT_EQ(cam->getRoom(), crawl);
    EXPECT_LT(distance(cam->position, cam->target), Camera::HideDistance);
    EXPECT_EQ(w->fadedOpacity, 0.0f);
}

TEST_F(CameraTest, EyeTracksTheRoomThroughADoorway) {
    // Facing west by the doorway: the eye is wanted 1280 to the east, in the
    // east room.
    Camera& c = makeCamera({0, -PI / 2, 0});
    owner->position = {8700, 0, 7500};
    run(300, 1.0f / 30.0f);
    EXPECT_NEAR(c.position.x, 8700.0f + 1280.0f, 0.5f);
    // x 9980 still lies within the hall's own bounds, which reach 10240. The room is the east one
    // because the doorway cell hands over to it.
    EXPECT_EQ(c.getRoom(), EastRoom);
}

TEST_F(CameraTest, EyeIsKeptBetweenFloorAndCeiling) {
    // Steep views: the wanted eye lies under the floor or over the ceiling.
    struct Steep {
        const char* name;
        float pitch;
        float ownerY;
    } steep[] = {
        {"looking down steeply", 1.2f, 0.0f},
        {"looking up steeply from high", -1.4f, -3000.0f},
    };
    // Pitch 1.2 wants the eye at y about -768 + 1193 = 425, under the floor at 0. Pitch -1.4 from
    // an owner at -3000 wants it at about -5029, over the ceiling at -4096.
    for (const Steep& k : steep) {
        SCOPED_TRACE(k.name);
        Camera& c = makeCamera({k.pitch, 0.5f, 0});
        owner->position = {5120, k.ownerY, 5120};
        frameStep = 1.0f / 30.0f;
        for (int i = 0; i < 200; ++i) {
            c.update();
            // Checked after every update, not just at the end, so that an eye crossing a bound for
            // a single frame fails too.
            ASSERT_LE(c.position.y, -c.clearance) << i;
            ASSERT_GE(c.position.y, float(Ceiling) + c.clearance) << i;
        }
    }

    // An eye that has got past a bound with no room beyond is brought back
    // along the way from the point it looks at, and from there it moves on
    // toward its destination without crossing the bound again.
    for (float y : {900.0f, -5500.0f}) {
        SCOPED_TRACE(y);
        Camera& c = makeCamera({0, 0.5f, 0});
        run(300, 1.0f / 30.0f);
        vec3 settled = c.position;
        // Written straight into the camera, past its own limits: 900 under the floor, or 1404 over
        // the ceiling. One update must be enough to bring it back.
        c.position.y = y;
        run(1, 1.0f / 30.0f);
        EXPECT_LE(c.position.y, -c.clearance);
        EXPECT_GE(c.position.y, float(Ceiling) + c.clearance);
        EXPECT_EQ(c.getRoom(), HallRoom);
        run(300, 1.0f / 30.0f);
        EXPECT_LT(distance(c.position, settled), 0.5f);
    }
}

TEST_F(CameraTest, JumpBackGivesASideView) {
    Camera& c = makeCamera({0, 0.5f, 0});
    run(300, 1.0f / 30.0f);
    vec3 saved = c.savedPosition;
    vec3 dir = facing(0, 0.5f);
    vec3 side = normalize(vec3{-dir.z, 0, dir.x});

    owner->state = 25;
    run(1, 1.0f / 30.0f);
    EXPECT_EQ(c.savedPosition, saved) << "the side view is taken from where the eye was";
    // On the line toward the side view, drawn in to 2048 from the view point.
    vec3 wanted = saved + side * 2048.0f - vec3{0, 512, 0};
    EXPECT_LT(length(normalize(c.destination - c.target) - normalize(wanted - c.target)), 1e-3f);
    EXPECT_NEAR(distance(c.destination, c.target), 2048.0f, 0.5f);

    owner->state = 0;
    run(1, 1.0f / 30.0f);
    EXPECT_EQ(c.savedPosition, c.destination);
}

TEST_F(CameraTest, ProjectionFollowsTheWindow) {
    Camera& c = makeCamera({0, 0.5f, 0});
    run(1, 1.0f / 30.0f);
    struct Case {
        int32_t width, height;
        float aspect;
    } cases[] = {
        {1280, 720, 1280.0f / 720.0f},
        {800, 800, 1.0f},
        {0, 0, 1280.0f / 720.0f},  // minimised: keeps the designed shape
        {640, 0, 1280.0f / 720.0f},
        // Wider than 2.8:1: the horizontal field of 2.8:1, the vertical one narrowed.
        {3000, 720, 3000.0f / 720.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.width << "x" << k.height);
        windowWidth = k.width;
        windowHeight = k.height;
        c.setupView();
        const float f = 1.3032254f, wide = std::min(k.aspect, Camera::MaxAspect);
        EXPECT_NEAR(projMatrix[0], f / wide, 1e-6f);
        EXPECT_NEAR(projMatrix[5], f / wide * k.aspect, 1e-5f);
        EXPECT_FLOAT_EQ(projMatrix[10], (64.0f + 102400.0f) / (64.0f - 102400.0f));
        EXPECT_FLOAT_EQ(projMatrix[14], 2.0f * 102400.0f * 64.0f / (64.0f - 102400.0f));
        EXPECT_EQ(projMatrix[11], -1.0f);
        EXPECT_EQ(projMatrix[15], 0.0f);
        EXPECT_EQ(std::memcmp(viewInvMatrix.m, c.cameraMatrix.m, sizeof viewInvMatrix.m), 0);
        EXPECT_EQ(viewPosition, c.position);
        EXPECT_EQ(c.frustum.eye, c.position);
        EXPECT_EQ(c.frustum.planeCount, 5);
        // The owner's view point is in view; a box behind the eye and off
        // to the side is not.
        vec3 t = c.target;
        EXPECT_TRUE(c.frustum.isBoxVisible(t - vec3{10, 10, 10}, t + vec3{10, 10, 10}));
        vec3 behind = c.position + (c.position - t) * 2.0f + vec3{3000, 0, 0};
        EXPECT_FALSE(c.frustum.isBoxVisible(behind - vec3{10, 10, 10}, behind + vec3{10, 10, 10}));
    }
    // The whole near plane, up to its corners in the widest picture, lies
    // inside the eye's clearance with a margin for sloping faces.
    float t = std::tan(75.0f * 0.5f * PI / 180.0f);
    float reach = c.nearPlane * std::sqrt(1.0f + t * t * (1.0f + Camera::MaxAspect * Camera::MaxAspect));
    EXPECT_LE(reach + 32.0f, c.clearance);
    mat4 product = multiply(viewMatrix, viewInvMatrix);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product[i], identity()[i], i < 12 ? 1e-5f : 1e-3f) << i;
}

TEST_F(CameraTest, LevelWithoutPlayerGivesAStillView) {
    Camera* c = worldCamera(*w);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(w->activeCamera, c);
    EXPECT_EQ(c->owner, nullptr);
    const vec3 centre{5120, -2048, 5120};
    EXPECT_EQ(c->position, centre);

    InputState.down[MouseRight] = true;
    InputState.mousePos = {300, 0};
    InputState.stickLeft = {1, 1};
    TriggerAction head, fixed{ActionCamera, AnnexSpot, 5.0f, nullptr};
    head.next = &fixed;
    c->pendingTriggers = &head;
    c->processTriggers();
    frameStep = 1.0f / 30.0f;
    for (int i = 0; i < 60; ++i) w->updateActors();

    EXPECT_EQ(c->position, centre);
    EXPECT_EQ(c->getRoom(), HallRoom);
    vec3 back{listenerMatrix[8], listenerMatrix[9], listenerMatrix[10]};
    EXPECT_EQ(back, (vec3{0, 0, -1})) << "looks along +z";
    EXPECT_EQ(translation(listenerMatrix), centre);

    windowWidth = 1280;
    windowHeight = 720;
    c->setupView();
    EXPECT_TRUE(c->frustum.isBoxVisible(centre + vec3{-10, -10, 2000}, centre + vec3{10, 10, 2020}));
    EXPECT_FALSE(c->frustum.isBoxVisible(centre + vec3{-10, -10, -2020}, centre + vec3{10, 10, -2000}));
}

TEST_F(CameraTest, WorldUpdatesItsCameraAfterTheItems) {
    Camera* c = worldCamera(*w);
    ASSERT_NE(c, nullptr);
    // Cleared first, so a match afterwards can only come from this update having written the
    // camera's matrix to the listener.
    for (float& e : listenerMatrix.m) e = 0.0f;
    w->updateActors();
    EXPECT_EQ(std::memcmp(listenerMatrix.m, c->cameraMatrix.m, sizeof listenerMatrix.m), 0);
}

}  // namespace
