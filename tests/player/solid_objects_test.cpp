// World objects in the player's way: doors and boxes are solid, projectiles
// and scenery are not. The player runs (40 a step) or walks (20 a step)
// straight at an object in the middle of a large room, so where it stops is
// known to the step.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "core/frame_state.h"
#include "objects/object_actor.h"
#include "objects/projectile.h"
#include "tests/player/player_fixture.h"
#include "tools/levelkit/mesh.h"

namespace {

constexpr int32_t S = 1024;
constexpr int32_t ObjectAt = 5 * S;  // the object's x and z
constexpr int32_t StartAt = 2 * S;   // the player's start along its path
constexpr int16_t SlabHalfDepth = 48;
constexpr int16_t Lift = 1920;  // how far the door's slab rises when on
constexpr uint8_t LiftFrames = 30;
constexpr float NearFace = ObjectAt - SlabHalfDepth, FarFace = ObjectAt + SlabHalfDepth;
constexpr float Passes = std::numeric_limits<float>::quiet_NaN();

// Item types of the course, each of the actor class it stands for.
enum CourseType : int16_t {
    TypeDoor = 57,
    TypeLowBox = 58,
    TypeHighBox = 59,
    TypeBar = 60,
    TypeCreature = 10,
};
static_assert(actorClassForType(TypeDoor) == ActorClassObjectPassingOnAtOnce);
static_assert(actorClassForType(TypeLowBox) == ActorClassObjectPassingOnAtOnce);
static_assert(actorClassForType(TypeHighBox) == ActorClassObjectPassingOnAtOnce);
static_assert(actorClassForType(TypeBar) == ActorClassObjectPassingOnAtOnce);
static_assert(actorClassForType(TypeCreature) == ActorClassLooping);
static_assert(actorClassForType(TypeFrozen) == ActorClassFrozen);

KeyFrame frame(const int16_t box[6], int16_t dy = 0) {
    KeyFrame k;
    for (int i = 0; i < 6; ++i) k.box[i] = box[i];
    k.box[2] = static_cast<int16_t>(k.box[2] + dy);
    k.box[3] = static_cast<int16_t>(k.box[3] + dy);
    k.offset[1] = dy;
    return k;
}

MeshDesc meshOf(const int16_t box[6]) { return boxMesh({box[0], box[2], box[4]}, {box[1], box[3], box[5]}); }

// A slab across a doorway, 1024 wide, 2048 high and 96 thick: off (shut),
// opening (it rises by Lift over LiftFrames frames), open, closing.
ModelSpec doorModel() {
    const int16_t slab[6] = {-512, 512, -2048, 0, -SlabHalfDepth, SlabHalfDepth};
    ModelSpec m;
    m.id = TypeDoor;
    m.meshes = {meshOf(slab)};
    m.animations.resize(4);
    AnimationSpec& shut = m.animations[0];
    shut.frames = {frame(slab)};
    shut.stateChanges = {{1, {{0, 0, 1, 0}}}};
    AnimationSpec& opening = m.animations[1];
    opening.state = 1;
    opening.frameRate = LiftFrames;
    opening.frames = {frame(slab), frame(slab, -Lift)};
    opening.nextAnimation = 2;
    AnimationSpec& open = m.animations[2];
    open.state = 1;
    open.frames = {frame(slab, -Lift)};
    open.nextAnimation = 2;
    open.stateChanges = {{0, {{0, 0, 3, 0}}}};
    AnimationSpec& closing = m.animations[3];
    closing.frameRate = LiftFrames;
    closing.frames = {frame(slab, -Lift), frame(slab)};
    return m;
}

// A model of one still frame with the given box.
ModelSpec stillModel(uint32_t type, const int16_t box[6], float speed = 0) {
    ModelSpec m;
    m.id = type;
    m.meshes = {meshOf(box)};
    AnimationSpec still;
    still.frames = {frame(box)};
    still.speed = speed;
    m.animations = {still};
    return m;
}

constexpr int16_t LowBoxShape[6] = {-512, 512, -384, 0, -512, 512};  // the highest step
constexpr int16_t HighBoxShape[6] = {-512, 512, -512, 0, -512, 512};
constexpr int16_t BarShape[6] = {-512, 512, -2048, 0, -8, 8};         // thinner than a run step
constexpr int16_t BigBoxShape[6] = {-512, 512, -1024, 0, -256, 256};  // scenery and the dart

// A room of 10 x 10 sectors, floor 0, ceiling 3072 up, with a model for
// every type of the course, the player at `player` facing `playerAngle`
// and, unless type is -1, one object of that type in the middle.
PlayerLevel course(int16_t type, uint16_t objectAngle, vec3 player, uint16_t playerAngle,
                   int32_t objectY = 0) {
    PlayerLevel p;
    p.kit.addRoom(makeRoom(0, 0, 10, 10, 0, -12));
    p.kit.addModel(doorModel());
    p.kit.addModel(stillModel(TypeLowBox, LowBoxShape));
    p.kit.addModel(stillModel(TypeHighBox, HighBoxShape));
    p.kit.addModel(stillModel(TypeBar, BarShape));
    p.kit.addModel(stillModel(TypeCreature, BigBoxShape));
    p.kit.addModel(stillModel(TypeFrozen, BigBoxShape));
    p.kit.addModel(stillModel(TypeProjectile, BigBoxShape, 60));
    p.addItem(TypePlayer, 0, static_cast<int32_t>(player.x), static_cast<int32_t>(player.y),
              static_cast<int32_t>(player.z), playerAngle);
    if (type >= 0) p.addItem(type, 0, ObjectAt, objectY, ObjectAt, objectAngle);
    return p;
}

// One update of every actor (the objects move too) at 1/30 s.
void stepWorld(PlayerScenario& s, std::initializer_list<KeyCode> keys = {}) {
    resetInputState();
    for (KeyCode k : keys) InputState.down[k] = true;
    frameStep = 1.0f / 30.0f;
    s.world->updateActors();
}

ObjectActor& objectOf(PlayerScenario& s) {
    auto* o = dynamic_cast<ObjectActor*>(s.level().items[1].actor);
    EXPECT_TRUE(o);
    return *o;
}

// Switches the door on and sets it straight into its open animation.
void openDoor(PlayerScenario& s) {
    ObjectActor& door = objectOf(s);
    door.item().flags ^= ItemFlagActivation;
    door.setAnimation(door.animIndex + 2, 0);
    ASSERT_TRUE(door.isSettled());
}

// A projectile placed at run time, standing in the middle of the room with
// its own model's speed along its heading.
ProjectileActor* placeProjectile(PlayerScenario& s, vec3 at, uint16_t angle) {
    int32_t index = s.world->spawnItem(TypeProjectile, 0, static_cast<int32_t>(at.x),
                                       static_cast<int32_t>(at.y), static_cast<int32_t>(at.z),
                                       static_cast<int16_t>(angle), 0);
    if (index < 0) return nullptr;
    auto* actor = static_cast<ProjectileActor*>(
        s.world->setActor(index, std::make_unique<ProjectileActor>(s.world.get(), index)));
    return actor;
}

struct PathCase {
    const char* name;
    int16_t type;      // the object across the path; TypeProjectile: a dart placed at run time
    bool open;         // the door switched on and lifted out of the way
    bool alongX;       // object and player turned a quarter turn: the run goes along +x
    bool walk;         // walk (Shift) rather than run
    float stopBefore;  // the face the player stops at; Passes: never stopped
    bool bump;         // the stop starts the run-into-wall bump, not the blocked stand
};

class SolidPath : public testing::TestWithParam<PathCase> {};

TEST_P(SolidPath, TheObjectStopsThePlayerAtItsFaceOrLetsItThrough) {
    const PathCase& c = GetParam();
    const uint16_t angle = c.alongX ? 16384 : 0;
    const vec3 start = c.alongX ? vec3{StartAt, 0, ObjectAt} : vec3{ObjectAt, 0, StartAt};
    const bool placed = c.type != TypeProjectile;
    PlayerScenario s(course(placed ? c.type : -1, angle, start, angle));
    if (c.open) openDoor(s);
    if (!placed) {
        ProjectileActor* dart = placeProjectile(s, {ObjectAt, 0, ObjectAt}, 16384);
        ASSERT_TRUE(dart);
        dart->flightDirection = {};  // it stays in the path
    }
    const float speed = c.walk ? WalkSpeed : RunSpeed;
    const int32_t turns = static_cast<int32_t>((6 * S - StartAt) / speed) + 10;
    auto along = [&] { return c.alongX ? s.player().position.x : s.player().position.z; };
    const float from = along();

    int32_t firstStop = -1;
    float furthest = along();
    for (int32_t turn = 0; turn < turns; ++turn) {
        float before = along();
        if (c.walk)
            stepWorld(s, {KeyW, KeyShift});
        else
            stepWorld(s, {KeyW});
        furthest = std::max(furthest, along());
        if (firstStop < 0 && along() == before) {
            firstStop = turn;
            // The bump, or the blocked stand (the stand's own animation).
            int32_t expected = c.bump ? int32_t{FixtureStateRunIntoWall} : int32_t{StateStand};
            EXPECT_EQ(s.player().state, expected) << c.name;
            EXPECT_TRUE(c.bump || s.player().animIndex == AnimBlocked) << c.name;
            EXPECT_EQ(s.player().velocity.x, 0.0f) << c.name;
            EXPECT_EQ(s.player().velocity.z, 0.0f) << c.name;
        }
    }
    EXPECT_EQ(s.player().position.y, 0.0f) << c.name;
    if (std::isnan(c.stopBefore)) {
        EXPECT_EQ(firstStop, -1) << c.name;
        EXPECT_EQ(along(), from + static_cast<float>(turns) * speed)
            << c.name << ": one full step every update";
    } else {
        EXPECT_GE(firstStop, 0) << c.name;
        EXPECT_LE(furthest, c.stopBefore) << c.name << ": never into the object";
        EXPECT_GT(along(), c.stopBefore - speed) << c.name << ": stopped within a step of its face";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SolidPath,
    testing::Values(
        PathCase{"running into a shut door bumps at its face", TypeDoor, false, false, false, NearFace, true},
        PathCase{"walking into it stops into the blocked stand", TypeDoor, false, false, true, NearFace,
                 false},
        PathCase{"a door turned a quarter turn blocks a run along x", TypeDoor, false, true, false, NearFace,
                 true},
        PathCase{"the same door open lets the run through", TypeDoor, true, false, false, Passes, false},
        PathCase{"a box 512 high is a step too high, too low to bump", TypeHighBox, false, false, false,
                 ObjectAt - 512, false},
        PathCase{"a bar thinner than a step is not stepped over", TypeBar, false, false, false, ObjectAt - 8,
                 true},
        PathCase{"a dart in the path is no obstacle", TypeProjectile, false, false, false, Passes, false},
        PathCase{"looping scenery is no obstacle", TypeCreature, false, false, false, Passes, false},
        PathCase{"a frozen statue is no obstacle", TypeFrozen, false, false, false, Passes, false}));

struct StepCase {
    const char* name;
    bool walk;
};

class StepOnto : public testing::TestWithParam<StepCase> {};

TEST_P(StepOnto, ALowBoxIsAFloorToStepOntoStandOnAndLeave) {
    const StepCase& c = GetParam();
    PlayerScenario s(course(TypeLowBox, 0, {ObjectAt, 0, StartAt}, 0));
    auto go = [&] {
        if (c.walk)
            stepWorld(s, {KeyW, KeyShift});
        else
            stepWorld(s, {KeyW});
    };
    const float top = -384.0f, nearSide = ObjectAt - 512, farSide = ObjectAt + 512;
    bool steppedUp = false;
    while (s.player().position.z < ObjectAt) {
        go();
        steppedUp = steppedUp || s.player().state == FixtureStateStepUp;
        float z = s.player().position.z;
        float expected = z > nearSide ? top : 0.0f;
        EXPECT_EQ(s.player().position.y, expected) << c.name << " at " << z;
    }
    EXPECT_TRUE(steppedUp) << c.name << ": with its step-up animation";

    // Standing on it: the box carries the player.
    for (int32_t i = 0; i < 30; ++i) stepWorld(s);
    EXPECT_EQ(s.player().footing, FootingGround) << c.name;
    EXPECT_EQ(s.player().position.y, top) << c.name;

    while (s.player().position.z < farSide + 8 * RunSpeed) {
        go();
        bool onTop = s.player().position.z < farSide;
        EXPECT_TRUE(!onTop || s.player().position.y == top) << c.name << " at " << s.player().position.z;
    }
    // A drop of 384 is more than a standing player keeps its footing over: a
    // run off it falls the rest of the way, as off a sector ledge.
    for (int32_t i = 0; i < 30 && s.player().footing != FootingGround; ++i) go();
    EXPECT_EQ(s.player().position.y, 0.0f) << c.name << ": down off its far side";
    EXPECT_EQ(s.player().footing, FootingGround) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, StepOnto,
                         testing::Values(StepCase{"walking", true}, StepCase{"running", false}));

// The door's box bottom now: its lift so far, below the floor at 0.
float slabBottom(PlayerScenario& s) { return objectOf(s).getBoundingBox().max.y; }

TEST(SolidDoor, AnOpeningDoorLetsThePlayerThroughOnlyOnceOutOfTheWay) {
    // Walking: a blocked walk stands and tries again in the next update.
    PlayerScenario s(course(TypeDoor, 0, {ObjectAt, 0, NearFace - 2 * WalkSpeed}, 0));
    objectOf(s).item().flags ^= ItemFlagActivation;  // switched on: it starts to rise
    const float perUpdate = Lift / static_cast<float>(LiftFrames);
    int32_t held = 0;
    for (int32_t turn = 0; turn < 90 && s.player().position.z <= NearFace; ++turn) {
        // The player moves first in an update, against the slab as it stood.
        float bottom = slabBottom(s);
        stepWorld(s, {KeyW, KeyShift});
        if (s.player().position.z <= NearFace) {
            if (s.player().position.z == NearFace) ++held;
            continue;
        }
        // Through with the standing height (768) under the slab, and no later
        // than two updates after the slab cleared it.
        EXPECT_LE(bottom, -768.0f);
        EXPECT_GT(bottom, -768.0f - 2.0f * perUpdate);
    }
    EXPECT_GT(s.player().position.z, NearFace) << "through once the slab is up";
    EXPECT_GE(held, 8) << "held at the face while the slab was low";
}

// A door shuts on a player standing in its doorway, inside the slab's
// outline. The slab passes through the player: it is not pushed (so never
// into a wall) nor lifted onto the slab's top. It then walks out of the slab
// on either side, and once out the door blocks it again.
struct ShutCase {
    const char* name;
    KeyCode key;
    bool forward;
};

class ShutOnPlayer : public testing::TestWithParam<ShutCase> {};

TEST_P(ShutOnPlayer, LeavesThePlayerWhereItIsFreeToWalkOut) {
    const ShutCase& c = GetParam();
    PlayerScenario s(course(TypeDoor, 0, {ObjectAt, 0, ObjectAt + 8}, 0));
    openDoor(s);
    stepWorld(s);
    objectOf(s).item().flags ^= ItemFlagActivation;  // switched off: it comes down
    const vec3 stood = s.player().position;
    for (int32_t i = 0; i < LiftFrames + 10; ++i) {
        stepWorld(s);
        EXPECT_EQ(s.player().position, stood) << c.name << ", update " << i;
        EXPECT_EQ(s.player().footing, FootingGround) << c.name;
    }
    ASSERT_EQ(slabBottom(s), 0.0f) << "shut";

    for (int32_t i = 0; i < 6; ++i) stepWorld(s, {c.key});
    float z = s.player().position.z;
    EXPECT_TRUE(c.forward ? z > FarFace : z < NearFace) << c.name << ": out at " << z;
    EXPECT_EQ(s.player().position.y, 0.0f) << c.name;

    // Sent back at it (turned round if it left forward): the shut door stops
    // it at the face.
    if (c.forward) s.player().rotation.y += PI;
    for (int32_t i = 0; i < 30; ++i) stepWorld(s, {KeyW});
    z = s.player().position.z;
    EXPECT_TRUE(c.forward ? z >= FarFace : z <= NearFace) << c.name << ": stopped at " << z;
}

INSTANTIATE_TEST_SUITE_P(Table, ShutOnPlayer,
                         testing::Values(ShutCase{"forward, out of the far face", KeyW, true},
                                         ShutCase{"back, out of the near face", KeyS, false}));

TEST(SolidBox, AJumpUpUnderABoxStopsRisingAtItsUnderside) {
    // A box hanging with its underside 1200 up; the player's pose reaches 700
    // above its feet, and a jump up may not take its top into a ceiling.
    PlayerScenario s(course(TypeHighBox, 0, {ObjectAt, -100, ObjectAt}, 0, -1200), FixtureAnimJumpUp,
                     FootingAir);
    s.player().velocity.y = -90.0f;
    float highest = 0.0f;
    for (int32_t i = 0; i < 60 && s.player().footing == FootingAir; ++i) {
        stepWorld(s);
        highest = std::min(highest, s.player().position.y);
    }
    EXPECT_LT(highest, -400.0f) << "it rose up to the box";
    EXPECT_GE(highest, -500.0f - 90.0f) << "within one rise of the underside";
    EXPECT_EQ(s.player().footing, FootingGround) << "and fell back to the floor";
    EXPECT_EQ(s.player().position.y, 0.0f);
}

TEST(SolidDoor, ADartIsNoObstacleItHitsThePlayerAndEnds) {
    PlayerScenario s(course(-1, 0, {ObjectAt, 0, ObjectAt}, 0));
    // Heading -z at 60 a step, starting 600 ahead of the player.
    ProjectileActor* dart = placeProjectile(s, {ObjectAt, -400, ObjectAt + 600}, 32768);
    ASSERT_TRUE(dart);
    const int32_t index = dart->itemIndex;
    const vec3 stood = s.player().position;
    for (int32_t i = 0; i < 20; ++i) stepWorld(s);
    EXPECT_EQ(s.player().position, stood) << "not pushed";
    EXPECT_EQ(s.player().health, MaxHealth - DartDamage);
    EXPECT_EQ(s.level().items[static_cast<size_t>(index)].type, -1) << "the dart ended on the player";
}

}  // namespace
