// Keys that are needed: a key hole takes the key its type pairs with and uses
// it up, unless the level holds no such key; and a press of action that the
// playing animation cannot take yet still counts once it can.
#include <gtest/gtest.h>

#include "tests/player/player_fixture.h"
#include "tools/levelkit/stock.h"

namespace {

// A 3 x 3 room whose sector (1, 1) holds a key trigger: key hole Item 1, which
// opens door Item 2. The player stands on the trigger facing the key hole.
struct KeyHoleLevel {
    PlayerLevel level;
    KeyHoleLevel(bool keyInLevel, int32_t keyHoles = 1) {
        level.kit.addRoom(makeRoom(0, 0, 3, 3, 0, -8));
        level.kit.addRoom(makeRoom(8192, 0, 3, 3, 0, -8));
        level.kit.setTrigger(0, 1, 1, {TriggerKey, 0, false, {{ActionItem, 1}, {ActionItem, 2}}});
        level.addItem(TypePlayer, 0, 1536, 0, 1800);
        level.addItem(TypeKeyHole, 0, 1536, 0, 1100);
        level.addItem(TypeDoor, 0, 2048, 0, 512);
        // A second key hole of the same type, in a room of its own.
        if (keyHoles == 2) {
            level.kit.setTrigger(1, 1, 1, {TriggerKey, 0, false, {{ActionItem, 3}, {ActionItem, 2}}});
            level.addItem(TypeKeyHole, 1, 8192 + 1536, 0, 1100);
        }
        if (keyInLevel) level.addItem(TypeKey, 0, 512, 0, 512);  // out of reach of the trigger
    }
};

struct KeyCase {
    const char* name;
    bool keyInLevel;
    int32_t keysCarried;
    bool opens;
    int32_t keysAfter;
};

class KeyHole : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyHole, OpensWithItsKeyOrWhenTheLevelHasNone) {
    const KeyCase& c = GetParam();
    KeyHoleLevel k(c.keyInLevel);
    PlayerScenario s(k.level);
    PlayerActor& p = s.player();
    for (int32_t i = 0; i < c.keysCarried; ++i) p.carried.add(TypeKey);
    s.step({KeyE});
    EXPECT_EQ(p.state == StateUseKey, c.opens) << c.name;
    EXPECT_EQ(p.carried.count(TypeKey), c.keysAfter) << c.name;
    EXPECT_EQ(p.keyRefusedAt >= 0.0f, !c.opens) << c.name << ": the refusal is noted for the screen";
    int32_t guard = 0;
    while (p.state == StateUseKey && guard++ < 60) s.step();
    s.steps(40, {KeyE});  // held on: a refused key hole stays shut
    EXPECT_EQ((s.level().items[2].flags & ItemFlagActivation) != 0, c.opens) << c.name << ": the door";
}

INSTANTIATE_TEST_SUITE_P(Table, KeyHole,
                         testing::Values(KeyCase{"with its key, which it uses up", true, 1, true, 0},
                                         KeyCase{"with two keys, one used", true, 2, true, 1},
                                         KeyCase{"without its key", true, 0, false, 0},
                                         KeyCase{"its key nowhere in the level: action alone", false, 0, true,
                                                 0}));

TEST(KeyHole, AUsedKeyOpensNoSecondKeyHole) {
    KeyHoleLevel k(true, 2);
    PlayerScenario s(k.level);
    PlayerActor& p = s.player();
    p.carried.add(TypeKey);
    s.step({KeyE});
    ASSERT_EQ(p.state, StateUseKey);
    s.steps(60);
    // Over to the second key hole's trigger, the same way round.
    s.item().room = 1;
    p.position = {8192 + 1536, 0, 1800};
    p.rotation.y = 0;
    p.syncItem();
    s.steps(3, {KeyE});
    EXPECT_NE(p.state, StateUseKey);
    EXPECT_EQ(s.level().items[3].flags & ItemFlagActivation, 0);
}

TEST(KeyHole, TheKeyPickedUpIsCarried) {
    PlayerLevel level;
    level.kit.addRoom(makeRoom(0, 0, 3, 3, 0, -8));
    level.addItem(TypePlayer, 0, 1536, 0, 1536);
    level.addItem(TypeKey, 0, 1536 + 100, 0, 1536);
    PlayerScenario s(level);
    s.step({KeyE});
    ASSERT_EQ(s.player().state, StatePickUp);
    s.steps(60);
    EXPECT_EQ(s.player().carried.count(TypeKey), 1);
}

// A switch trigger at sector (1, 1) for lever Item 1, the player on it facing it.
PlayerLevel switchLevel() {
    PlayerLevel level;
    level.kit.addRoom(makeRoom(0, 0, 3, 3, 0, -8));
    level.kit.setTrigger(0, 1, 1, {TriggerSwitch, 0, false, {{ActionItem, 1}}});
    level.addItem(TypePlayer, 0, 1536, 0, 1800);
    level.addItem(TypeLever, 0, 1536, 0, 1100);
    return level;
}

struct PressCase {
    const char* name;
    int32_t anim;         // playing when action is pressed, for two steps
    int32_t stepsBefore;  // of the animation before the press
    bool pulls;
};

class LatePress : public testing::TestWithParam<PressCase> {};

TEST_P(LatePress, APressDuringAnAnimationCountsOnceItEnds) {
    const PressCase& c = GetParam();
    PlayerScenario s(switchLevel(), c.anim);
    s.steps(c.stepsBefore);
    s.steps(2, {KeyE});
    EXPECT_NE(s.player().state, StateSwitch) << c.name << ": the animation cannot take it";
    bool pulled = false;
    for (int32_t i = 0; i < 60 && !pulled; ++i) {
        s.step();
        pulled = s.player().state == StateSwitch;
    }
    EXPECT_EQ(pulled, c.pulls) << c.name;
    s.steps(60);
    EXPECT_EQ((s.level().items[1].flags & ItemFlagActivation) != 0, c.pulls) << c.name;
}

// The fixture's bump and its climbs are 20 and 40 frames long: a press older
// than ActionPressWindow (15 frames) when they end is forgotten.
INSTANTIATE_TEST_SUITE_P(Table, LatePress,
                         testing::Values(PressCase{"late in a bump", AnimRunIntoWallFirstHalf, 10, true},
                                         PressCase{"early in a bump", AnimRunIntoWallFirstHalf, 0, false},
                                         PressCase{"early in a long climb", AnimClimbHigh, 0, false}));

TEST(LatePress, ALeverIsPulledWithForwardHeldAgainstItsPost) {
    PlayerLevel level = PlayerLevel::withCharacter();
    level.kit.addRoom(makeRoom(0, 0, 3, 6, 0, -12));
    level.addItem(TypePlayer, 0, 1536, 0, 1536);
    StockObjects stock(level.kit);
    int32_t lever = stock.lever(0, 1536, 0, 2560);
    for (int32_t sz : {1, 2}) level.kit.setTrigger(0, 1, sz, leverTrigger(lever, {}));
    PlayerScenario s(level, ModelAnimation);
    s.steps(60, {KeyW});  // into the post, bumping off it
    ASSERT_EQ(s.player().state, StateStand);
    bool pulled = false;
    for (int32_t i = 0; i < 40 && !pulled; ++i) {
        s.step(i < 2 ? std::initializer_list<KeyCode>{KeyW, KeyE} : std::initializer_list<KeyCode>{KeyW});
        pulled = s.player().state == StateSwitch;
    }
    EXPECT_TRUE(pulled);
}

}  // namespace
