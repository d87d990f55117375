// The player with the playable character's own animation set: the numbers
// and transitions the player code relies on are there, and the same rules
// hold with real speeds and frame ranges.
#include <gtest/gtest.h>

#include "tests/player/player_fixture.h"

namespace {

constexpr int32_t EdgeZ = 3 * 1024;

// Column 1 is the player's lane: rows 3 and on take the floor byte ahead, the rest stay at 0. One
// unit of the byte is 256 in y, and y grows downward, so -3 makes a wall 768 high and 1 a drop of
// 256.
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
    // No keys are held, so an idle animation that moved the player would show up here as drift in
    // z.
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
    for (int32_t i = 0; i < 90 && !bumped; ++i) {
        s.step({KeyW});
        int32_t anim = s.player().animIndex;
        // Which half plays depends on how far the run cycle has got when the wall is met, so
        // either one counts.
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
        // Shift makes this a walk. The loop ends in the step that starts the drop, so the height
        // checked after it must already be the full 256.
        s.step({KeyW, KeyShift});
        int32_t anim = s.player().animIndex;
        dropped = anim == AnimWalkStepDownFirstHalf || anim == AnimWalkStepDownSecondHalf;
    }
    EXPECT_TRUE(dropped);
    EXPECT_EQ(s.item().y, 256);
}

TEST(PlayerCharacter, ClimbsAHalfSectorLedgeFromStanding) {
    // From 40 short of the edge, a point 64 ahead lies 24 inside the ledge sector, whose byte -2
    // puts it 512 up.
    PlayerLevel level = characterCorridor(-2, EdgeZ - 40);
    PlayerScenario s(level, ModelAnimation);
    s.steps(5);
    bool climbing = false;
    for (int32_t i = 0; i < 60 && !climbing; ++i) {
        s.step({KeyE, KeyW});
        climbing = s.player().animIndex == AnimClimbLow;
    }
    ASSERT_TRUE(climbing);
    // All keys are released: the climb has to finish by itself, with the feet on the ledge and
    // past its edge.
    s.steps(90);
    EXPECT_EQ(s.player().footing, FootingGround);
    EXPECT_EQ(s.item().y, -512);
    EXPECT_GE(s.item().z, EdgeZ);
}

// A landing ends on the floor in the step that reaches it: the feet never
// sink below the floor for a step, whatever the jump or fall.
struct CharacterLanding {
    const char* name;
    int32_t startY;    // 0 stands on the floor; higher up starts falling
    int32_t runTurns;  // W held this long before the jump (0: no run)
    bool jump;
    int8_t wallAhead;  // the floor byte of rows 3 on (0: flat)
    int32_t startZ;
};

class CharacterLands : public testing::TestWithParam<CharacterLanding> {};

TEST_P(CharacterLands, TheFeetStopOnTheFloor) {
    const CharacterLanding& c = GetParam();
    PlayerLevel level = PlayerLevel::withCharacter();
    // The ceiling byte -40 lies 10240 up, which leaves room for the fall that starts at -8000.
    RoomGrid r = makeRoom(0, 0, 3, 8, 0, -40);
    for (int32_t sz = 3; sz < 8; ++sz) r.at(1, sz).floor = c.wallAhead;
    level.kit.addRoom(r);
    level.addItem(TypePlayer, 0, 1536, c.startY, c.startZ);
    PlayerScenario s(level, c.startY < 0 ? AnimFall : AnimStand, c.startY < 0 ? FootingAir : FootingGround);
    s.steps(5);
    for (int32_t i = 0; i < c.runTurns; ++i) s.step({KeyW});
    bool airborne = false, landed = false;
    for (int32_t i = 0; i < 200 && !landed; ++i) {
        // The jump keys stay down until the player has left the ground, then all are released.
        if (c.jump && !airborne)
            s.step(c.runTurns ? std::initializer_list<KeyCode>{KeyW, KeySpace}
                              : std::initializer_list<KeyCode>{KeySpace});
        else
            s.step();
        FloorSample under;
        sampleFloor(s.level(), s.item().room, s.item().x, s.item().z, under, true, NoRoom);
        // y grows downward, so feet on or above the floor have a y no greater than the floor's.
        ASSERT_LE(s.item().y, under.floor) << c.name << ": below the floor at step " << i;
        airborne = airborne || s.player().footing == FootingAir;
        // The step that reaches the floor still reports air footing and ground footing comes one
        // step later, so a landing is the feet exactly at floor height while the footing is still
        // air.
        landed = airborne && s.item().y == under.floor && s.player().footing == FootingAir;
    }
    EXPECT_TRUE(landed) << c.name << ": still in the air";
    s.step();
    EXPECT_EQ(s.player().footing, FootingGround) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, CharacterLands,
                         testing::Values(CharacterLanding{"a standing jump", 0, 0, true, 0, 1024},
                                         CharacterLanding{"a running jump", 0, 20, true, 0, 512},
                                         CharacterLanding{"off a wall, falling", 0, 8, true, -8, EdgeZ - 700},
                                         CharacterLanding{"a fall of 8000", -8000, 0, false, 0, 1024}));

}  // namespace
