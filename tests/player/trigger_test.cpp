// Picking up Items, and the switch, key and plain triggers under the player.
#include <gtest/gtest.h>

#include "tests/player/player_fixture.h"

namespace {

// A dry room 0 and a water room 1 side by side (not joined), each 3 x 3.
PlayerLevel interactionLevel() {
    PlayerLevel p;
    // Room units are sectors of 1024 and heights of 256 with y downward, so room 0 has its floor
    // at y 0 and its ceiling at -2048. Room 1 starts at x 8192 with its floor at 2048, which
    // leaves a swimmer at y 1000 clear of both floor and ceiling.
    p.kit.addRoom(makeRoom(0, 0, 3, 3, 0, -8));
    p.kit.addRoom(makeRoom(8192, 0, 3, 3, 8, -8, RoomFlagWater));
    return p;
}

// One pickup attempt. When picked is false the test returns early, so vanishFrame and playerAt are
// not read in those rows.
struct PickupCase {
    const char* name;
    int16_t room;
    int32_t footing;
    int32_t anim;
    int32_t playerY;
    int32_t dx, dz;  // the Item's offset from the player
    int16_t type;
    bool picked;
    // Frame of the pickup animation, at 30 a second, on which the Item gets its hidden flag.
    int32_t vanishFrame;
    vec3 playerAt;  // relative to the player's start
};

class PlayerPickup : public testing::TestWithParam<PickupCase> {};

// One step with the action key must both start the pickup animation and move the player into
// place; the Item itself goes only later, at a set frame of that animation. The steps after the
// first hold no key, so the rest runs on the animation alone.
TEST_P(PlayerPickup, ActionAloneNextToAnItemPicksItUp) {
    const PickupCase& c = GetParam();
    PlayerLevel level = interactionLevel();
    // The centre of the middle sector of the chosen room: 1536 is one and a half sectors, so room
    // 1 gives 8192 + 1536 = 9728.
    const int32_t x0 = c.room == 1 ? 8192 + 1536 : 1536, z0 = 1536;
    level.addItem(TypePlayer, c.room, x0, c.playerY, z0);
    // The player has to be added first, since it is always Item 0; the target therefore gets index
    // 1, which also finds it in the loaded level.
    int32_t target = level.addItem(c.type, c.room, x0 + c.dx, c.playerY, z0 + c.dz);
    PlayerScenario s(level, c.anim, c.footing);
    PlayerActor& p = s.player();
    Item& it = s.level().items[target];

    s.step({KeyE});
    if (!c.picked) {
        EXPECT_NE(p.state, StatePickUp) << c.name;
        EXPECT_EQ(s.item().x, x0) << c.name;
        // 60 updates outlast the latest vanish frame in the table, 40, so a pickup that had
        // started unnoticed would still show here as a hidden Item.
        s.steps(60);
        EXPECT_FALSE(it.flags & ItemFlagHidden) << c.name;
        return;
    }
    EXPECT_EQ(p.state, StatePickUp) << c.name;
    EXPECT_EQ(p.interactionItem, target) << c.name;
    EXPECT_EQ(s.item().x, x0 + static_cast<int32_t>(c.playerAt.x)) << c.name;
    EXPECT_EQ(s.item().y, c.playerY + static_cast<int32_t>(c.playerAt.y)) << c.name;
    EXPECT_EQ(s.item().z, z0 + static_cast<int32_t>(c.playerAt.z)) << c.name;
    // Bounds the wait at 70 updates, so an Item that never vanishes fails the assertion below
    // instead of hanging the test.
    int32_t guard = 0;
    while (!(it.flags & ItemFlagHidden) && guard++ < 70) s.step();
    ASSERT_TRUE(it.flags & ItemFlagHidden) << c.name;
    // The loop stops after the first update that hides the Item, so animTime still tells when that
    // happened. It counts seconds; times 30 and cut to a whole number it gives the frame.
    EXPECT_EQ(static_cast<int32_t>(p.animTime * 30.0f), c.vanishFrame) << c.name;
    // A collected Item cannot be picked up again.
    p.input = InputAction;
    // On the ground the player now stands exactly on the Item, so distance cannot be the reason
    // for the refusal.
    EXPECT_FALSE(p.pickUp()) << c.name;
}

// Reach is measured on each axis by itself and includes 256: the corner (-256, 256) is picked up
// although it is about 362 away, while 257 along x alone is not. Under water the player stops
// short of the Item, 256 lower in z and 256 higher up: from z offset 50 to -206, and from y 1000
// to 744. The type 88 row lies well within reach, so only its type can refuse it.
INSTANTIATE_TEST_SUITE_P(
    Table, PlayerPickup,
    testing::Values(
        PickupCase{
            "on the ground", 0, FootingGround, FixtureAnimStand, 0, 100, 50, 84, true, 40, {100, 0, 50}},
        PickupCase{"under water, 256 back and up",
                   1,
                   FootingUnderwater,
                   FixtureAnimTread,
                   1000,
                   100,
                   50,
                   143,
                   true,
                   16,
                   {100, -256, 50 - 256}},
        PickupCase{"at the edge of reach",
                   0,
                   FootingGround,
                   FixtureAnimStand,
                   0,
                   -256,
                   256,
                   110,
                   true,
                   40,
                   {-256, 0, 256}},
        PickupCase{"out of reach", 0, FootingGround, FixtureAnimStand, 0, 257, 0, 84, false, 0, {}},
        PickupCase{"not a pickup type", 0, FootingGround, FixtureAnimStand, 0, 10, 0, 88, false, 0, {}}));

// A sector (1, 1) of room 0 with a trigger under the player.
struct TriggerLevel {
    // Initialised before the constructor body runs, so room 0 exists by the time the trigger is
    // set in it.
    PlayerLevel level = interactionLevel();
    // Sector (1, 1) covers 1024 to 2047 in x and z, which holds the player at (1536, 1800). A
    // trigger names its targets by Item index, so a test must add its Items in matching order: the
    // player as 0, then the first target as 1.
    explicit TriggerLevel(const TriggerSpec& trigger) { level.kit.setTrigger(0, 1, 1, trigger); }
};

// Turns degrees into angle units, 16384 to a quarter turn, rounded to the nearest: 40 gives 7282.
// The argument must be at least 0 and below 360 to fit 16 bits, hence -40 + 360 in the table,
// which gives 58254.
constexpr uint16_t degrees(double d) { return static_cast<uint16_t>(d / 90.0 * 16384.0 + 0.5); }

struct SwitchCase {
    const char* name;
    uint16_t playerAngle;
    bool fires;
};

class PlayerSwitch : public testing::TestWithParam<SwitchCase> {};

// The angle that counts is the one between the player and the switch's own angle, 0 here. The
// table brackets the limit: 40 degrees to either side is accepted and 50 is not.
TEST_P(PlayerSwitch, ASwitchTriggerFiresOnlyWhenFacingTheSwitch) {
    const SwitchCase& c = GetParam();
    // Switch trigger, timer 0, one action: Item 1 (the switch).
    TriggerLevel t({TriggerSwitch, 0, false, {{ActionItem, 1}}});
    t.level.addItem(TypePlayer, 0, 1536, 0, 1800, c.playerAngle);
    t.level.addItem(55, 0, 1536, 0, 1100, 0);
    PlayerScenario s(t.level);
    PlayerActor& p = s.player();
    Item& sw = s.level().items[1];
    s.step({KeyE});
    if (!c.fires) {
        EXPECT_EQ(p.state, StateStand) << c.name;
        // A refused switch must leave the player untouched: neither moved to 1484 nor turned to
        // the switch's angle.
        EXPECT_EQ(s.item().z, 1800) << c.name;
        EXPECT_EQ(s.item().angle, c.playerAngle) << c.name;
        EXPECT_EQ(sw.flags & ItemFlagActivation, 0) << c.name;
        return;
    }
    EXPECT_EQ(p.state, StateSwitch) << c.name;
    // In front of the switch, facing its way, 384 out on the ground.
    EXPECT_EQ(s.item().x, 1536) << c.name;
    EXPECT_EQ(s.item().z, 1100 + 384) << c.name;
    EXPECT_EQ(s.item().angle, 0) << c.name;
    EXPECT_EQ(p.velocity, vec3{}) << c.name;
    EXPECT_NE(sw.flags & ItemFlagActivation, 0) << c.name;  // the list reached the switch
    // A switch's list runs within the same update; nothing is held back until the animation ends,
    // unlike a key's list.
    EXPECT_EQ(p.pendingTriggers, nullptr) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Angles, PlayerSwitch,
                         testing::Values(SwitchCase{"40 degrees off", degrees(40), true},
                                         SwitchCase{"40 degrees the other way", degrees(-40 + 360), true},
                                         SwitchCase{"50 degrees off", degrees(50), false}));

// The layout and facing are those of a switch that fires, so the missing action key is the only
// thing that holds it back.
TEST(PlayerTrigger, ASwitchNeedsTheActionControl) {
    TriggerLevel t({TriggerSwitch, 0, false, {{ActionItem, 1}}});
    t.level.addItem(TypePlayer, 0, 1536, 0, 1800);
    t.level.addItem(55, 0, 1536, 0, 1100, 0);
    PlayerScenario s(t.level);
    s.steps(3);
    EXPECT_EQ(s.player().state, StateStand);
    EXPECT_EQ(s.item().z, 1800);
}

TEST(PlayerTrigger, AKeyListWaitsForTheEndOfTheKeyAnimation) {
    // Key trigger: the key hole (Item 1), then the door (Item 2).
    TriggerLevel t({TriggerKey, 0, false, {{ActionItem, 1}, {ActionItem, 2}}});
    t.level.addItem(TypePlayer, 0, 1536, 0, 1800);
    t.level.addItem(137, 0, 1536, 0, 1100, 0);
    t.level.addItem(57, 0, 2048, 0, 512, 0);
    PlayerScenario s(t.level);
    PlayerActor& p = s.player();
    Item& door = s.level().items[2];
    s.step({KeyE});
    EXPECT_EQ(p.state, StateUseKey);
    EXPECT_EQ(s.item().z, 1100 + 384);
    // A held list is marked by pendingTriggers pointing at triggerHead. The head is only an
    // anchor: the first real action is head.next, and the records lie in the player's own
    // triggerRecords.
    ASSERT_EQ(p.pendingTriggers, &p.triggerHead);
    ASSERT_EQ(p.triggerHead.next, &p.triggerRecords[0]);
    EXPECT_EQ(p.triggerRecords[0].action, ActionItem);
    // The key hole, first in the trigger's list, gets no record; the first one kept is for the
    // door, Item 2.
    EXPECT_EQ(p.triggerRecords[0].param, 2);
    EXPECT_EQ(p.triggerRecords[0].next, nullptr);
    // Partway through the key animation the list must still be waiting and the door untouched.
    s.steps(20);
    EXPECT_EQ(p.pendingTriggers, &p.triggerHead);
    EXPECT_EQ(door.flags & ItemFlagActivation, 0);
    int32_t guard = 0;
    while (p.state == StateUseKey && guard++ < 40) s.step();
    EXPECT_EQ(p.pendingTriggers, nullptr);
    EXPECT_NE(door.flags & ItemFlagActivation, 0);
}

// The flag action takes the trigger's own timer, 7, while the camera action takes the 5 from its
// extra word. The records keep the order of the list, and a single update both builds them and
// sets flag 3.
TEST(PlayerTrigger, ActionWordsBecomeRecordsWithTheirTimers) {
    // Plain trigger, timer 7: [flag 3] [camera 2, extra word with timer 5].
    TriggerLevel t({TriggerPlain, 7, false, {{ActionFlag, 3}, {ActionCamera, 2, 5}}});
    t.level.addItem(TypePlayer, 0, 1536, 0, 1800);
    PlayerScenario s(t.level);
    PlayerActor& p = s.player();
    s.step();
    const TriggerAction* r = p.triggerHead.next;
    ASSERT_EQ(r, &p.triggerRecords[0]);
    EXPECT_EQ(r->action, ActionFlag);
    EXPECT_EQ(r->param, 3);
    EXPECT_EQ(r->timer, 7.0f);
    ASSERT_EQ(r->next, &p.triggerRecords[1]);
    EXPECT_EQ(r->next->action, ActionCamera);
    EXPECT_EQ(r->next->param, 2);
    EXPECT_EQ(r->next->timer, 5.0f);
    EXPECT_EQ(r->next->next, nullptr);
    EXPECT_EQ(s.level().triggerFlags[3], 1);
}

// The level holds just the player, Item 0, so index 1000 must be rejected before it is used to
// look up an Item. No list is built at all.
TEST(PlayerTrigger, AFirstTargetBeyondTheItemsDoesNothing) {
    TriggerLevel t({TriggerPlain, 0, false, {{ActionItem, 1000}}});
    t.level.addItem(TypePlayer, 0, 1536, 0, 1800);
    PlayerScenario s(t.level);
    PlayerActor& p = s.player();
    s.steps(3);
    EXPECT_EQ(p.triggerHead.next, nullptr);
    EXPECT_EQ(p.pendingTriggers, nullptr);
    EXPECT_EQ(p.state, StateStand);
}

// The flag action behind the Item shows that a skip drops the whole list: head.next stays null
// although flag 5 has no condition of its own. The target lies outside the trigger's sector, which
// does not matter, as it is reached by index.
TEST(PlayerTrigger, AOnceTriggerIsSkippedWhenItsTargetIsActive) {
    const struct {
        uint16_t targetFlags;
        bool fires;
    } cases[] = {{0, true}, {0x3E00, false}};
    for (const auto& c : cases) {
        // Once bit set; the list: Item 1, then flag 5.
        TriggerLevel t({TriggerPlain, 0, true, {{ActionItem, 1}, {ActionFlag, 5}}});
        t.level.addItem(TypePlayer, 0, 1536, 0, 1800);
        t.level.addItem(6, 0, 512, 0, 512, 0, c.targetFlags);  // a looping actor
        PlayerScenario s(t.level);
        s.step();
        EXPECT_EQ(s.player().triggerHead.next != nullptr, c.fires) << c.targetFlags;
    }
}

}  // namespace

namespace {

TEST(PlayerTrigger, ACameraActionWithoutItsTimerWordGetsTimerZero) {
    // The camera word itself ends the trigger: there is no extra word. The
    // kit always writes that word, so this list goes into the built level's
    // floor data by hand.
    PlayerLevel level = interactionLevel();
    level.addItem(TypePlayer, 0, 1536, 0, 1800);
    LevelData l = level.build();
    if (l.floorData.empty()) l.floorData.push_back(0);  // word 0 means "no floor data"
    // Sector (1, 1) in a room three sectors deep is entry 4. The index is taken before the words
    // are appended, so it points at the first of them; with only the filler word present it is 1.
    l.rooms[0].sectors[1 * 3 + 1].floorIndex = static_cast<uint16_t>(l.floorData.size());
    // The trigger's timer is 9, then come flag 1 and camera 4, the camera word carrying the end
    // bit 0x8000. It is also the last word of all floor data, so fetching an extra word after it
    // would read past the end.
    l.floorData.insert(l.floorData.end(), {0x8000 | (TriggerPlain << 8) | FloorTrigger, 0x0009,
                                           (ActionFlag << 10) | 1, 0x8000 | (ActionCamera << 10) | 4});
    PlayerScenario s(l);
    PlayerActor& p = s.player();
    s.step();
    ASSERT_EQ(p.triggerHead.next, &p.triggerRecords[0]);
    EXPECT_EQ(p.triggerRecords[0].timer, 9.0f);
    ASSERT_EQ(p.triggerRecords[0].next, &p.triggerRecords[1]);
    EXPECT_EQ(p.triggerRecords[1].action, ActionCamera);
    EXPECT_EQ(p.triggerRecords[1].param, 4);
    EXPECT_EQ(p.triggerRecords[1].timer, 0.0f);
    EXPECT_EQ(p.triggerRecords[1].next, nullptr);
}

// The player is put into the pickup animation without pickUp() having chosen a target, with a real
// pickup right at its feet. 50 updates carry it past frame 40, where a ground pickup hides its
// Item, and the check covers the player's own Item as well.
TEST(PlayerTrigger, APickUpPoseBeforeAnyPickUpHidesNothing) {
    PlayerLevel level = interactionLevel();
    level.addItem(TypePlayer, 0, 1536, 0, 1536);
    level.addItem(84, 0, 1536, 0, 1536);
    PlayerScenario s(level, FixtureAnimPickUp);
    s.steps(50);
    for (const Item& it : s.level().items) EXPECT_FALSE(it.flags & ItemFlagHidden);
}

}  // namespace

namespace {

// One trigger type under one set of conditions. In the table footing 1 is on the ground and 4
// under water.
struct TriggerTypeCase {
    const char* name;
    int32_t type;
    int32_t footing;
    int32_t input;
    uint16_t playerAngle;
    uint16_t targetFlags;
    bool fires;
    int32_t state;  // the state afterwards
};

class PlayerTriggerTypes : public testing::TestWithParam<TriggerTypeCase> {};

// Footing and input are set by hand and collectTriggers() is called directly, with no update in
// between that could change them. The resulting state is thus the work of that one call.
TEST_P(PlayerTriggerTypes, FireOnlyUnderTheirConditions) {
    const TriggerTypeCase& c = GetParam();
    TriggerLevel t({static_cast<uint8_t>(c.type), 0, false, {{ActionItem, 1}}});
    t.level.addItem(TypePlayer, 0, 1536, 0, 1800, c.playerAngle);
    t.level.addItem(6, 0, 1536, 0, 1100, 0, c.targetFlags);  // a looping actor takes any list
    PlayerScenario s(t.level);
    PlayerActor& p = s.player();
    p.footing = c.footing;
    p.input = c.input;
    p.collectTriggers();
    // A key's list (here empty once the key hole is skipped) stays pending.
    bool built = p.triggerHead.next != nullptr || p.pendingTriggers == &p.triggerHead;
    EXPECT_EQ(built, c.fires) << c.name;
    EXPECT_EQ(p.state, c.state) << c.name;
}

// Flags of a target that counts as active; it is one of the bits in the 0x3E00 used for the once
// trigger above.
constexpr uint16_t Active = 0x0200;

// An active target stops a plain or key trigger but is what a while-active trigger needs. A switch
// fires either way: if already on, it plays the switch-back state on the ground and the ordinary
// switch state elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Table, PlayerTriggerTypes,
    testing::Values(
        TriggerTypeCase{"plain, target idle", TriggerPlain, 1, 0, 0, 0, true, StateStand},
        TriggerTypeCase{"plain, target active", TriggerPlain, 1, 0, 0, Active, false, StateStand},
        TriggerTypeCase{"standing, on the ground", TriggerStanding, 1, 0, 0, 0, true, StateStand},
        TriggerTypeCase{"standing, under water", TriggerStanding, 4, 0, 0, 0, false, StateStand},
        TriggerTypeCase{"switch, action, facing", TriggerSwitch, 1, InputAction, 0, 0, true, StateSwitch},
        TriggerTypeCase{"switch without action", TriggerSwitch, 1, 0, 0, 0, false, StateStand},
        TriggerTypeCase{"switch facing 90 degrees off", TriggerSwitch, 1, InputAction, 16384, 0, false,
                        StateStand},
        TriggerTypeCase{"switch already on, on the ground", TriggerSwitch, 1, InputAction, 0, Active, true,
                        StateSwitchBack},
        TriggerTypeCase{"switch already on, not on the ground", TriggerSwitch, 4, InputAction, 0, Active,
                        true, StateSwitch},
        TriggerTypeCase{"key, action, facing", TriggerKey, 1, InputAction, 0, 0, true, StateUseKey},
        TriggerTypeCase{"key, already used", TriggerKey, 1, InputAction, 0, Active, false, StateStand},
        TriggerTypeCase{"while active, target active", TriggerWhileActive, 1, 0, 0, Active, true, StateStand},
        TriggerTypeCase{"while active, target idle", TriggerWhileActive, 1, 0, 0, 0, false, StateStand},
        TriggerTypeCase{"an unknown type", 5, 1, InputAction, 0, 0, false, StateStand}));

}  // namespace
