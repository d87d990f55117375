// Entering water, swimming, surfacing and climbing out.
#include <gtest/gtest.h>

#include <cmath>

#include "core/frame_state.h"
#include "tests/player/player_fixture.h"

namespace {

// Room 0 is dry, 2048 high over a floor at 0; its column 1, rows 0 to 2, is
// the surface of a pool (room 1 below, 2048 deep), and row 3 of that column
// is a ledge 256 above the water.
PlayerLevel poolLevel(int16_t room, int32_t x, int32_t y, int32_t z) {
    PlayerLevel p;
    RoomGrid dry = makeRoom(0, 0, 3, 8, 0, -8);
    for (int32_t sz = 0; sz < 3; ++sz) dry.at(1, sz).roomBelow = 1;
    dry.at(1, 3).floor = -1;
    RoomGrid pool = makeRoom(0, 0, 3, 3, 8, 0, RoomFlagWater);
    for (int32_t sz = 0; sz < 3; ++sz) {
        pool.at(0, sz).floor = 0;  // walls around it: no height between floor and ceiling
        pool.at(2, sz).floor = 0;
        pool.at(1, sz).roomAbove = 0;
    }
    p.kit.addRoom(dry);
    p.kit.addRoom(pool);
    p.addItem(TypePlayer, room, x, y, z);
    return p;
}

TEST(PlayerWater, FallingIntoWaterSplashesAndStartsTheEntry) {
    PlayerScenario s(poolLevel(0, 1536, -500, 1536), FixtureAnimFall, FootingAir);
    PlayerActor& p = s.player();
    int32_t guard = 0;
    while (p.footing != FootingUnderwater && guard++ < 60) s.step();
    ASSERT_EQ(p.footing, FootingUnderwater);
    EXPECT_EQ(s.item().room, 1);
    EXPECT_EQ(p.animIndex, AnimEnterWater);
    // One splash effect, placed where the player entered.
    int32_t splashes = 0;
    for (size_t i = s.level().itemCount; i < s.level().items.size(); ++i) {
        const Item& it = s.level().items[i];
        if (it.type != 153) continue;
        ++splashes;
        EXPECT_EQ(it.room, 1);
        EXPECT_EQ(it.x, 1536);
        EXPECT_EQ(it.z, 1536);
        EXPECT_NE(it.actor, nullptr);
    }
    EXPECT_EQ(splashes, 1);
    // No second splash while already in the water.
    s.steps(5);
    splashes = 0;
    for (size_t i = s.level().itemCount; i < s.level().items.size(); ++i)
        splashes += s.level().items[i].type == 153;
    EXPECT_EQ(splashes, 1);
}

TEST(PlayerWater, ADiveJumpEntersNoseDown) {
    PlayerScenario s(poolLevel(1, 1536, 500, 1536), FixtureAnimDiveJump, FootingUnderwater);
    EXPECT_EQ(s.player().stateForUnderwater(), StateDive);
    EXPECT_EQ(s.player().rotation.x, -PI / 2.0f);
}

TEST(PlayerWater, SwimmingUpSurfacesAndForwardWithActionClimbsOut) {
    PlayerScenario s(poolLevel(1, 1536, 300, 3050), FixtureAnimSwim, FootingUnderwater);
    PlayerActor& p = s.player();
    p.rotation.x = PI / 2.0f;  // nose up
    int32_t guard = 0;
    while (p.footing != FootingSurface && guard++ < 30) s.step({KeySpace});
    ASSERT_EQ(p.footing, FootingSurface);
    EXPECT_EQ(s.item().y, 0);
    EXPECT_EQ(s.item().room, 1);  // still in the water room
    EXPECT_EQ(p.velocity.y, 0.0f);

    // Floating: the arrival animation, then treading at the surface.
    s.step();
    EXPECT_EQ(p.animIndex, AnimReachSurface);
    EXPECT_EQ(p.rotation.x, 0.0f);
    s.steps(25);
    EXPECT_EQ(p.state, StateSurfaceTread);
    EXPECT_EQ(p.footing, FootingSurface);
    EXPECT_EQ(s.item().y, 0);

    s.step({KeyW, KeyE});
    EXPECT_EQ(p.state, StateStand);
    EXPECT_EQ(s.item().room, 0);
    EXPECT_EQ(s.item().y, -256);
    EXPECT_EQ(s.item().z, 3050 + 32);
    s.step();
    EXPECT_EQ(p.footing, FootingGround);
    EXPECT_EQ(s.item().y, -256);
}

TEST(PlayerWater, ClimbingOutNeedsALedgeJustAboveTheWater) {
    // Far from the ledge, forward and action just swim.
    PlayerScenario s(poolLevel(1, 1536, 0, 1536), FixtureAnimSurfaceTread, FootingSurface);
    PlayerActor& p = s.player();
    int32_t out = -1;
    EXPECT_FALSE(p.climbOutOfWater(out));
    EXPECT_EQ(out, -1);
    s.step({KeyW, KeyE});
    EXPECT_EQ(p.state, StateSurfaceSwim);
    EXPECT_EQ(s.item().room, 1);
}

TEST(PlayerWater, WithoutASwimmingStateTheVelocityDecays) {
    PlayerScenario s(poolLevel(1, 1536, 1000, 1536), FixtureAnimTread, FootingUnderwater);
    PlayerActor& p = s.player();
    p.velocity = {30.0f, 0.0f, 0.0f};
    s.step();
    float k = frameStep * 2.0f;
    EXPECT_EQ(p.velocity.x, 30.0f - 30.0f * k);
    EXPECT_EQ(s.item().x, 1536 + static_cast<int32_t>(p.velocity.x));
}

TEST(PlayerWater, SwimmingWithForwardPitchesTheNoseDown) {
    PlayerScenario s(poolLevel(1, 1536, 1000, 1536), FixtureAnimSwim, FootingUnderwater);
    PlayerActor& p = s.player();
    s.steps(30, {KeySpace, KeyW});
    EXPECT_NEAR(p.rotation.x, -3.0f * PI / 8.0f, 1e-4);
    s.steps(30, {KeySpace, KeyW});
    EXPECT_EQ(p.rotation.x, -PI / 2.0f);
}

}  // namespace

namespace {

TEST(PlayerWater, ClimbingOutWaitsUntilStandingIsOpen) {
    PlayerLevel level = poolLevel(1, 1536, 0, 3050);
    // Treading at the surface may turn into standing only from its 10th frame.
    LevelData& l = level.kit.level;
    const Animation& tread = l.animations[FixtureAnimSurfaceTread];
    for (int32_t i = 0; i < tread.stateChangeCount; ++i) {
        const StateChange& sc = l.stateChanges[tread.firstStateChange + i];
        if (sc.state == StateStand)
            l.animRanges[sc.firstRange].low = static_cast<int16_t>(tread.firstFrame + 10);
    }
    PlayerScenario s(level, FixtureAnimSurfaceTread, FootingSurface);
    PlayerActor& p = s.player();
    s.step({KeyW, KeyE});
    EXPECT_EQ(p.state, StateSurfaceTread);
    EXPECT_EQ(p.footing, FootingSurface);
    EXPECT_EQ(s.item().room, 1);
    EXPECT_EQ(s.item().y, 0);
    int32_t guard = 0;
    while (p.state != StateStand && guard++ < 15) s.step({KeyW, KeyE});
    EXPECT_EQ(p.state, StateStand);
    EXPECT_EQ(s.item().room, 0);
    EXPECT_EQ(s.item().y, -256);
    s.step();
    EXPECT_EQ(p.footing, FootingGround);
}

}  // namespace
