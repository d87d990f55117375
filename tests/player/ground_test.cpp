// Walking, running, steps, walls and climbs from standing.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/player/player_fixture.h"

namespace {

constexpr int32_t RoomXSectors = 3, RoomZSectors = 8;
constexpr int32_t StartX = 1536;     // middle of sector column 1
constexpr int32_t EdgeZ = 3 * 1024;  // where sector row 3 begins

// A long room along +z whose sector row 3 (and beyond) has floor byte
// `ahead`, optionally sloping.
PlayerLevel corridor(int8_t ahead, Slope slope = {}) {
    PlayerLevel p;
    RoomGrid r = makeRoom(0, 0, RoomXSectors, RoomZSectors, 0, -8);
    for (int32_t sz = 3; sz < RoomZSectors; ++sz) {
        r.at(1, sz).floor = ahead;
        r.at(1, sz).floorSlope = slope;
    }
    p.kit.addRoom(r);
    return p;
}

PlayerLevel withPlayerAt(PlayerLevel p, int32_t z, uint16_t angle = 0) {
    p.addItem(TypePlayer, 0, StartX, 0, z, angle);
    return p;
}

TEST(PlayerGround, StandingStillStaysPut) {
    PlayerScenario s(withPlayerAt(corridor(0), 1536));
    s.steps(20);
    EXPECT_EQ(s.item().x, StartX);
    EXPECT_EQ(s.item().y, 0);
    EXPECT_EQ(s.item().z, 1536);
    EXPECT_EQ(s.player().state, StateStand);
    EXPECT_EQ(s.player().footing, FootingGround);
    EXPECT_EQ(s.player().velocity, vec3{});
}

TEST(PlayerGround, HoldingForwardRunsAtTheAnimationSpeed) {
    PlayerScenario s(withPlayerAt(corridor(0), 1024));
    s.step({KeyW});
    EXPECT_EQ(s.player().state, StateRun);
    EXPECT_EQ(s.player().animIndex, FixtureAnimRun);
    EXPECT_EQ(s.item().z, 1024 + RunSpeed);
    s.steps(9, {KeyW});
    EXPECT_EQ(s.item().z, 1024 + 10 * RunSpeed);
    EXPECT_EQ(s.item().x, StartX);
    EXPECT_EQ(s.item().y, 0);
    // Letting go stands the player up and stops it.
    s.step();
    EXPECT_EQ(s.player().state, StateStand);
    int32_t z = s.item().z;
    s.steps(5);
    EXPECT_EQ(s.item().z, z);
}

TEST(PlayerGround, WalkingBackUsesTheBackwardHeading) {
    PlayerScenario s(withPlayerAt(corridor(0), 2048));
    s.steps(3, {KeyS, KeyShift});
    EXPECT_EQ(s.player().state, StateWalkBack);
    EXPECT_NEAR(s.player().moveAngle, PI, 1e-6);
    EXPECT_EQ(s.item().z, 2048 - 3 * 10);
}

TEST(PlayerGround, WalkingOffAStepDropsOntoTheLowerFloorAtOnce) {
    // Start 5 walk steps short of the edge.
    PlayerScenario s(withPlayerAt(corridor(1), EdgeZ - 5 * WalkSpeed - 10));
    s.steps(5, {KeyW, KeyShift});
    EXPECT_EQ(s.item().y, 0);
    s.step({KeyW, KeyShift});
    int32_t anim = s.player().animIndex;
    EXPECT_TRUE(anim == AnimWalkStepDownFirstHalf || anim == AnimWalkStepDownSecondHalf) << anim;
    EXPECT_EQ(s.item().y, 256);
    EXPECT_EQ(s.player().footing, FootingGround);
}

TEST(PlayerGround, RunningOffAStepSinksTowardsTheLowerFloor) {
    PlayerScenario s(withPlayerAt(corridor(1), EdgeZ - 3 * RunSpeed - 10));
    s.steps(3, {KeyW});
    ASSERT_EQ(s.item().y, 0);
    // 2048 units per second: 68.27 per step until the floor is reached.
    const int32_t expected[] = {68, 136, 204, 256, 256};
    for (int32_t y : expected) {
        s.step({KeyW});
        EXPECT_EQ(s.item().y, y);
        EXPECT_EQ(s.player().footing, FootingGround);
        EXPECT_EQ(s.player().state, StateRun);
    }
}

TEST(PlayerGround, WalkingIntoAStepUpClimbsIt) {
    PlayerScenario s(withPlayerAt(corridor(-1), EdgeZ - 5 * WalkSpeed - 10));
    s.steps(6, {KeyW, KeyShift});
    int32_t anim = s.player().animIndex;
    EXPECT_TRUE(anim == AnimWalkStepUpFirstHalf || anim == AnimWalkStepUpSecondHalf) << anim;
    EXPECT_EQ(s.item().y, -256);
    EXPECT_GE(s.item().z, EdgeZ);
}

TEST(PlayerGround, AStepTooHighBlocksTheWalk) {
    const int32_t startZ = EdgeZ - 5 * WalkSpeed - 10;
    PlayerScenario s(withPlayerAt(corridor(-2), startZ));
    s.steps(5, {KeyW, KeyShift});
    int32_t z = s.item().z;
    s.step({KeyW, KeyShift});
    EXPECT_EQ(s.player().animIndex, AnimBlocked);
    EXPECT_EQ(s.player().state, StateStand);
    EXPECT_EQ(s.item().z, z);
    EXPECT_EQ(s.item().y, 0);
    EXPECT_EQ(s.player().velocity.x, 0.0f);
    EXPECT_EQ(s.player().velocity.z, 0.0f);
}

TEST(PlayerGround, ASideStepIsBlockedByAStepAHalfSectorHigh) {
    // Step right (heading +z, moving -x) towards column 0, raised 256.
    PlayerLevel p;
    RoomGrid r = makeRoom(0, 0, RoomXSectors, RoomZSectors, 0, -8);
    for (int32_t sz = 0; sz < RoomZSectors; ++sz) r.at(0, sz).floor = -1;
    p.kit.addRoom(r);
    // Facing -z so that stepping right moves towards -x.
    p.addItem(TypePlayer, 0, 1024 + 15, 0, 2048, 32768);
    PlayerScenario s(p);
    s.steps(2, {KeyD, KeyShift});
    EXPECT_EQ(s.player().animIndex, AnimBlocked);
    EXPECT_EQ(s.item().x, 1024 + 15 - 10);  // one step, then blocked
    EXPECT_EQ(s.item().y, 0);
}

// Backing over a drop behind the player, which faces away from it (-z).
struct BackEdgeCase {
    const char* name;
    int8_t drop;      // floor byte beyond the edge, in steps of 256
    bool walk;        // walk back (Shift) rather than move back
    int32_t speed;    // units per step of the animation
    int32_t footing;  // after the step that crosses the edge
    int32_t y;        // the feet after that step
    bool blocked;     // the step was taken back
};

class PlayerBackEdge : public testing::TestWithParam<BackEdgeCase> {};

TEST_P(PlayerBackEdge, BackingOverAnEdgeFallsStepsDownOrStops) {
    const BackEdgeCase& c = GetParam();
    const int32_t startZ = EdgeZ - 5 * c.speed - 5;
    PlayerScenario s(withPlayerAt(corridor(c.drop), startZ, 32768));
    auto back = [&](int32_t n) {
        if (c.walk)
            s.steps(n, {KeyS, KeyShift});
        else
            s.steps(n, {KeyS});
    };
    back(5);
    ASSERT_EQ(s.item().z, EdgeZ - 5);
    back(1);
    const PlayerActor& p = s.player();
    EXPECT_EQ(p.footing, c.footing) << c.name;
    EXPECT_EQ(s.item().y, c.y) << c.name;
    EXPECT_EQ(s.item().z, c.blocked ? EdgeZ - 5 : EdgeZ - 5 + c.speed) << c.name;
    if (c.footing == FootingAir)
        EXPECT_EQ(p.animIndex, AnimFall) << c.name;
    else if (c.blocked)
        EXPECT_EQ(p.animIndex, AnimBlocked) << c.name;
    else
        EXPECT_TRUE(p.animIndex == AnimBackStepDownFirstHalf || p.animIndex == AnimBackStepDownSecondHalf)
            << c.name << ": " << p.animIndex;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlayerBackEdge,
    testing::Values(
        // Moving back, any drop of 256 or more is an edge: the player falls from where it is.
        BackEdgeCase{"moving back over 512 falls", 2, false, 15, FootingAir, 0, false},
        BackEdgeCase{"walking back over 256 steps down", 1, true, 10, FootingGround, 256, false},
        BackEdgeCase{"walking back over 512 is stopped", 2, true, 10, FootingGround, 0, true}));

struct WallCase {
    const char* name;
    int32_t stepsBeforeWall;  // run steps that still move freely
    int32_t anim;
};

class PlayerWall : public testing::TestWithParam<WallCase> {};

TEST_P(PlayerWall, RunningIntoAHighWallStopsWithTheBumpOfItsHalf) {
    const WallCase& c = GetParam();
    // The run cycle has 20 frames: the first half ends before frame 9.
    PlayerScenario s(withPlayerAt(corridor(-3), EdgeZ - c.stepsBeforeWall * RunSpeed - 20));
    s.steps(c.stepsBeforeWall, {KeyW});
    int32_t z = s.item().z;
    s.step({KeyW});
    EXPECT_EQ(s.player().animIndex, c.anim) << c.name;
    EXPECT_EQ(s.item().z, z);
    EXPECT_EQ(s.player().velocity.x, 0.0f);
    EXPECT_EQ(s.player().velocity.z, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Halves, PlayerWall,
                         testing::Values(WallCase{"early in the cycle", 2, AnimRunIntoWallFirstHalf},
                                         WallCase{"late in the cycle", 12, AnimRunIntoWallSecondHalf}));

struct ClimbCase {
    const char* name;
    int8_t ledge;     // floor byte of the ledge sector
    Slope slope;      // lowers it along +z
    int32_t playerZ;  // so that 64 ahead falls on the chosen ledge height
    int32_t rise;     // the ledge height above the feet there
    int32_t anim;     // -1: no climb, the player runs
    int32_t feetY;
};

class PlayerClimb : public testing::TestWithParam<ClimbCase> {};

TEST_P(PlayerClimb, ActionAndForwardFromStandingPicksTheClimbForTheHeight) {
    const ClimbCase& c = GetParam();
    PlayerScenario s(withPlayerAt(corridor(c.ledge, c.slope), c.playerZ));
    FloorSample ahead;
    sampleFloor(s.level(), 0, StartX, c.playerZ + 64, ahead, true, NoRoom);
    ASSERT_EQ(-ahead.floor, c.rise) << c.name;
    if (c.anim < 0) {
        s.player().input = InputAction | InputForward;
        EXPECT_EQ(s.player().stateForGround(), StateRun) << c.name;
        EXPECT_EQ(s.player().animIndex, FixtureAnimStand) << c.name;
        return;
    }
    s.step({KeyE, KeyW});
    EXPECT_EQ(s.player().animIndex, c.anim) << c.name;
    EXPECT_EQ(s.item().y, c.feetY) << c.name;
    EXPECT_EQ(s.player().rotation.y, 0.0f) << c.name;  // faces the sector edge ahead
}

// A z slope of -1 lowers the floor by dz / 4 along +z, -3 by 3 dz / 4, -5 by
// 5 dz / 4.
INSTANTIATE_TEST_SUITE_P(
    Heights, PlayerClimb,
    testing::Values(ClimbCase{"500 above", -2, {0, -1}, EdgeZ + 48 - 64, 500, AnimClimbLow, -500 + 512},
                    ClimbCase{"700 above", -3, {0, -5}, EdgeZ + 54 - 64, 700, AnimClimbHigh, -700 + 768},
                    ClimbCase{"1500 above", -6, {0, -3}, EdgeZ + 48 - 64, 1500, AnimJumpToLedge, 0},
                    ClimbCase{"256 is too low", -1, {}, EdgeZ - 32, 256, -1, 0},
                    ClimbCase{"2048 is too high", -8, {}, EdgeZ - 32, 2048, -1, 0}));

TEST(PlayerGround, RunningWithLeftHeldLeansAndTurns) {
    PlayerScenario s(withPlayerAt(corridor(0), 1024));
    s.step({KeyW});
    ASSERT_EQ(s.player().state, StateRun);
    s.steps(30, {KeyW, KeyA});
    EXPECT_EQ(s.player().rotation.z, -PI / 18.0f);
    // pi radians per second, from heading 0, wrapped into [0, 2pi).
    EXPECT_NEAR(s.player().rotation.y, PI, 1e-4);
    vec3 v = s.player().velocity;
    EXPECT_NEAR(v.x, std::sin(s.player().moveAngle) * RunSpeed, 1e-3);
    EXPECT_NEAR(v.z, std::cos(s.player().moveAngle) * RunSpeed, 1e-3);
    // Letting go of the turn lets the lean decay.
    s.steps(10, {KeyW});
    EXPECT_GT(s.player().rotation.z, -PI / 18.0f / 10.0f);
}

TEST(PlayerGround, ForwardAndBackTogetherStartTheirOwnAnimation) {
    PlayerScenario s(withPlayerAt(corridor(0), 1024));
    s.step({KeyW, KeyS});
    EXPECT_EQ(s.player().animIndex, AnimTurnAround);
}

}  // namespace
