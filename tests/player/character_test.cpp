// The player with the playable character's own animation set: the numbers
// and transitions the player code relies on are there, and the same rules
// hold with real speeds and frame ranges.
#include <gtest/gtest.h>

#include "tests/player/player_fixture.h"

namespace {

constexpr int32_t EdgeZ = 3 * 1024;

// Builds a room whose middle column changes height from row 3 on, that is from z = 3072. Heights
// count in steps of 256 and negative is up: -2 puts the floor at y = -512, 1 puts it at 256. The
// player starts at x = 1536, the middle of that column.
PlayerLevel characterCorridor(int8_t ahead, int32_t z) {
    PlayerLevel p = PlayerLevel::withCharacter();
    RoomGrid r = makeRoom(0, 0, 3, 8, 0, -16);
    for (int32_t sz = 3; sz < 8; ++sz) r.at(1, sz).floor = ahead;
    p.kit.addRoom(r);
    p.addItem(TypePlayer, 0, 1536, 0, z);
    return p;
}

TEST(PlayerCharacter, StandsStillThenRunsStraight) {
    PlayerLevel level = characterCorridor(0, 1024);
    PlayerScenario s(level, ModelAnimation);
    s.steps(10);
    EXPECT_EQ(s.item().z, 1024);
    EXPECT_EQ(s.player().state, StateStand);
    s.steps(30, {KeyW});
    EXPECT_EQ(s.player().state, StateRun);
    EXPECT_GT(s.item().z, 1024 + 300);
    EXPECT_EQ(s.item().x, 1536);
    EXPECT_EQ(s.item().y, 0);
}

TEST(PlayerCharacter, RunningIntoAHighWallBumps) {
    PlayerLevel level = characterCorridor(-3, 1024);
    PlayerScenario s(level, ModelAnimation);
    bool bumped = false;
    // The animation is looked at after each step and the loop ends at the first match, since a
    // bump could be over by the ninetieth step.
    for (int32_t i = 0; i < 90 && !bumped; ++i) {
        s.step({KeyW});
        int32_t anim = s.player().animIndex;
        bumped = anim == AnimRunIntoWallFirstHalf || anim == AnimRunIntoWallSecondHalf;
    }
    EXPECT_TRUE(bumped);
    EXPECT_LT(s.item().z, EdgeZ);
    EXPECT_EQ(s.item().y, 0);
}

TEST(PlayerCharacter, WalkingOffAStepDropsOntoIt) {
    PlayerLevel level = characterCorridor(1, EdgeZ - 200);
    PlayerScenario s(level, ModelAnimation);
    bool dropped = false;
    for (int32_t i = 0; i < 120 && !dropped; ++i) {
        s.step({KeyW, KeyShift});
        int32_t anim = s.player().animIndex;
        dropped = anim == AnimWalkStepDownFirstHalf || anim == AnimWalkStepDownSecondHalf;
    }
    EXPECT_TRUE(dropped);
    // No step is taken after the loop, so the feet must already be on the lower floor in the step
    // that starts the drop animation.
    EXPECT_EQ(s.item().y, 256);
}

TEST(PlayerCharacter, ClimbsAHalfSectorLedgeFromStanding) {
    PlayerLevel level = characterCorridor(-2, EdgeZ - 40);
    PlayerScenario s(level, ModelAnimation);
    s.steps(5);
    bool climbing = false;
    for (int32_t i = 0; i < 60 && !climbing; ++i) {
        s.step({KeyE, KeyW});
        climbing = s.player().animIndex == AnimClimbLow;
    }
    ASSERT_TRUE(climbing);
    // The keys are released here; the climb has to finish by itself and leave the player standing
    // beyond the edge.
    s.steps(90);
    EXPECT_EQ(s.player().footing, FootingGround);
    EXPECT_EQ(s.item().y, -512);
    EXPECT_GE(s.item().z, EdgeZ);
}

}  // namespace
