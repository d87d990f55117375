// The demo's route played through kestrune-run on the level kestrune-mkdemo
// made for this build: each stage of the level must still work for the next
// to be reached, so this is the test that the whole game still plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "level/ids.h"
#include "tests/demo/trace_turn.h"
#include "tools/levelkit/character.h"

namespace {

// Item indices of the demo level, in the order it places them.
enum DemoItem : int32_t {
    HallGem = 8,
    SecretGem = 9,
    Key = 10,
    Lever = 11,
    SwitchDoor = 12,
    // The launchers take the three indices 13 to 15, which the dart test walks by counting up from
    // this one, so an item placed among them would shift what it checks.
    FirstLauncher = 13,
    Bird = 16,
    SunkenGem = 17,
    KeyHole = 18,
    KeyDoor = 19,
    TimedLever = 22,
    VaultDoor = 23,
    VaultGem = 24,
};

// These are compared directly with a trace turn's room, so they must follow the level's own
// numbering; the list passes over 10.
constexpr int32_t HallRoom = 0, SwitchRoom = 1, DartRoom = 2, GalleryRoom = 3, PoolRoom = 4, WaterRoom = 5,
                  KeyRoom = 6, ChasmRoom = 7, EndRoom = 8, VaultRoom = 9, TowerRoom = 11;
constexpr int32_t RouteTurns = 6100;

// Plays a script without pictures on the build's demo level (its
// demo-content, made by kestrune-mkdemo); the trace's turns, or none when the
// runner failed.
std::vector<TraceTurn> play(const std::string& name, const std::string& script, int32_t count) {
    // The trace and the runner's output are named after `name` in the working directory, so a
    // second play under the same name overwrites the first. That is harmless here, as the trace is
    // read back before this returns.
    std::string run = KESTRUNE_RUN_PATH " --level " DEMO_CONTENT "/LEVEL2_DEMO.PHD --music " DEMO_CONTENT
                                        "/05.ogg --no-render --turns " +
                      std::to_string(count) + " --input " + script + " --trace " + name + ".jsonl > " + name +
                      ".out 2>&1";
    std::vector<TraceTurn> turns;
    // A failed run gives an empty vector, not a partial trace. Callers must therefore check the
    // size, or that a search found something, before they index it.
    if (std::system(run.c_str()) != 0) return turns;
    std::ifstream in(name + ".jsonl");
    // One line becomes one element, so index 0 is turn 1. Scripts and failure messages count turns
    // from 1, which is why messages print i + 1.
    for (std::string line; std::getline(in, line);) turns.push_back(parseTraceTurn(line));
    return turns;
}

// The first turn from `from` at which pred holds, or -1.
template <typename P>
int32_t firstTurnOf(const std::vector<TraceTurn>& turns, P pred, int32_t from = 0) {
    // A negative `from`, such as the -1 of a search that found nothing, starts at the beginning;
    // one past the end finds nothing. Callers assert on the earlier result first, or a failed step
    // would quietly turn into a search of the whole trace.
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < turns.size(); ++i)
        if (pred(turns[i])) return static_cast<int32_t>(i);
    return -1;
}

// The mask covers bits 9 to 13, and one of them is enough: flags of 0x0200 count as on, while
// 0x0100, the bit collected() reads, does not.
bool on(const TraceTurn& t, int32_t index) { return (t.flags(index) & 0x3E00) != 0; }
bool collected(const TraceTurn& t, int32_t index) { return (t.flags(index) & 0x100) != 0; }

// The tests of this fixture share one long run and only read its trace, so they can run in any
// order or alone. Each looks up the moments of its own stage by searching the trace for a state, a
// room or an item's flags.
class Playthrough : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the route is played once for all of them.
    // If the runner fails the trace is empty, firstTurn gives -1, and the assertions on that stop
    // a test before it indexes a turn.
    static void SetUpTestSuite() {
        turns = new std::vector<TraceTurn>(play("route", DEMO_SCRIPTS "/playthrough.txt", RouteTurns));
    }
    static void TearDownTestSuite() { delete turns; }

    template <typename P>
    static int32_t firstTurn(P pred, int32_t from = 0) {
        return firstTurnOf(*turns, pred, from);
    }
    // Gives the first turn spent in the room, not a crossing into it: if the player is already
    // there at `from`, the answer is `from` itself. A room visited more than once needs a `from`
    // after the earlier visit.
    static int32_t entered(int32_t room, int32_t from = 0) {
        return firstTurn([room](const TraceTurn& t) { return t.room == room; }, from);
    }
    // Takes an index as firstTurn returns it, with no range check; a -1 would become a huge index,
    // so the search must be asserted first.
    static const TraceTurn& at(int32_t turn) { return (*turns)[static_cast<size_t>(turn)]; }

    static std::vector<TraceTurn>* turns;
};

std::vector<TraceTurn>* Playthrough::turns = nullptr;

TEST_F(Playthrough, VisitsTheRoomsInRouteOrder) {
    ASSERT_EQ(turns->size(), static_cast<size_t>(RouteTurns)) << "the runner plays the whole script";
    std::vector<int32_t> rooms;
    // Turns in a row in one room collapse to a single entry, while a return adds a new one: hall,
    // hall, tower, hall gives hall, tower, hall.
    for (const TraceTurn& t : *turns)
        if (rooms.empty() || rooms.back() != t.room) rooms.push_back(t.room);
    // The tower and back, into the water from the pool room above, out again
    // onto its far ledge, across the chasm.
    std::vector<int32_t> route = {HallRoom,  TowerRoom, HallRoom, SwitchRoom, DartRoom, GalleryRoom, PoolRoom,
                                  WaterRoom, PoolRoom,  KeyRoom,  ChasmRoom,  EndRoom,  VaultRoom};
    EXPECT_EQ(rooms, route);
}

TEST_F(Playthrough, CompletesTheLevelWithHealthToSpare) {
    // goalReachedAt is negative until the goal is reached, so this finds the first turn that
    // records it; the end of the trace is then compared with that turn.
    int32_t ended = firstTurn([](const TraceTurn& t) { return t.goalReachedAt >= 0; });
    ASSERT_GE(ended, 0) << "the vault's gem, the goal, is taken";
    EXPECT_EQ(at(ended).room, VaultRoom);
    EXPECT_TRUE(collected(at(ended), VaultGem));
    for (const TraceTurn& t : *turns) ASSERT_GT(t.health, 0) << "never dead on the way";
    // The World stands still under the end picture.
    EXPECT_EQ(turns->back().worldTime, at(ended).worldTime);
    // The recorded moment must not move either, so the goal is not reached a second time while the
    // script plays out.
    EXPECT_EQ(turns->back().goalReachedAt, at(ended).goalReachedAt);
}

TEST_F(Playthrough, TakesTheKeyAtTheTopOfTheTowerAndComesDownTheLedgesUnhurt) {
    int32_t key = firstTurn([](const TraceTurn& t) { return collected(t, Key); });
    ASSERT_GE(key, 0);
    EXPECT_EQ(at(key).room, TowerRoom);
    // y shrinks going up, so nine ledges of 512 above height 0 is -4608.
    EXPECT_FLOAT_EQ(at(key).y, -9 * 512.0f) << "at the top, nine ledges up";
    EXPECT_EQ(at(key).carried(TypeKey), 1);
    // Searched from the key's turn because the route starts in the hall; without it the very first
    // turn would be found.
    int32_t back = entered(HallRoom, key);
    ASSERT_GE(back, 0);
    EXPECT_EQ(at(back).health, 100) << "hopping down 512 at a time costs nothing";
}

TEST_F(Playthrough, FindsTheSecretAtTheTopOfTheHallsStairs) {
    int32_t found = firstTurn([](const TraceTurn& t) { return t.flag1 == 1; });
    ASSERT_GE(found, 0);
    EXPECT_EQ(at(found).room, HallRoom);
    EXPECT_FLOAT_EQ(at(found).y, -1536.0f);
    EXPECT_TRUE(collected(turns->back(), SecretGem));
    // This also fails if the switch room is never entered, since entered() then gives -1.
    EXPECT_LT(found, entered(SwitchRoom));
}

TEST_F(Playthrough, TheLeverOpensTheDoorOnlyAfterItsPull) {
    int32_t pulled = firstTurn([](const TraceTurn& t) { return t.state == StateSwitch; });
    ASSERT_GE(pulled, 0);
    EXPECT_EQ(at(pulled).room, SwitchRoom);
    // Both searches cover the whole trace, so an item already on before the pull would be found
    // too early and fail the order checks below.
    int32_t leverOn = firstTurn([](const TraceTurn& t) { return on(t, Lever); });
    int32_t doorOn = firstTurn([](const TraceTurn& t) { return on(t, SwitchDoor); });
    ASSERT_GE(leverOn, 0);
    ASSERT_GE(doorOn, 0);
    // The lever holds the rest of the list until its own move has ended.
    EXPECT_GT(doorOn, leverOn);
    EXPECT_LT(doorOn, entered(DartRoom));
    EXPECT_TRUE(on(turns->back(), SwitchDoor)) << "a lever without a timer opens for good";
}

TEST_F(Playthrough, DartsCrossThePathAndTheTimedRunGetsThroughUnhurt) {
    int32_t dartRoom = entered(DartRoom);
    ASSERT_GE(dartRoom, 0);
    // The search for the dart starts on entering the room, and the one for its impact at the
    // dart's first turn, so the events are found in the order they must happen.
    int32_t dart = firstTurn([](const TraceTurn& t) { return t.hasType(TypeProjectile); }, dartRoom);
    ASSERT_GE(dart, 0);
    EXPECT_TRUE(at(dart).hasType(TypeLaunchFlash)) << "the launch flash goes with the dart";
    int32_t impact = firstTurn([](const TraceTurn& t) { return t.hasType(TypeImpact); }, dart);
    ASSERT_GE(impact, 0) << "the dart ends against the far wall";
    // Each of the three launchers fires while the player waits on its row.
    for (int32_t launcher = FirstLauncher; launcher < FirstLauncher + 3; ++launcher)
        EXPECT_GE(firstTurn([launcher](const TraceTurn& t) { return on(t, launcher); }, dartRoom), 0)
            << "launcher " << launcher;
    int32_t out = entered(GalleryRoom, dartRoom);
    ASSERT_GE(out, 0);
    // The range includes the first turn in the gallery, so a hit on the very step out of the dart
    // room is caught as well.
    for (int32_t i = dartRoom; i <= out; ++i) EXPECT_EQ(at(i).health, 100) << "hit at turn " << i + 1;
    EXPECT_FALSE(turns->back().hasType(TypeProjectile)) << "every dart ends";
}

TEST_F(Playthrough, TheGalleryTriggerHandsTheCameraToTheSpotLookingAtTheBird) {
    int32_t fixed = firstTurn([](const TraceTurn& t) { return t.fixedCamera == 0; });
    ASSERT_GE(fixed, 0);
    EXPECT_EQ(at(fixed).room, GalleryRoom);
    EXPECT_EQ(at(fixed).lookAtItem, Bird);
    // Starting from the turn the spot took over keeps a -1 from before the trigger from passing as
    // the release.
    int32_t released = firstTurn([](const TraceTurn& t) { return t.fixedCamera == -1; }, fixed);
    ASSERT_GE(released, 0) << "the spot's timer runs out";
    EXPECT_LE(released, entered(PoolRoom)) << "before the drop, which the camera follows";
}

TEST_F(Playthrough, DropsIntoTheWaterTakesTheSunkenGemAndClimbsOut) {
    int32_t water = entered(WaterRoom);
    ASSERT_GE(water, 0);
    // Footing as these tests use it: 0 falling, 1 standing, 2 sliding, 3 hanging, 4 swimming under
    // water, 5 at the surface.
    int32_t swimming = firstTurn([](const TraceTurn& t) { return t.footing == 4; }, water);
    ASSERT_GE(swimming, 0);
    EXPECT_TRUE(at(swimming).hasType(TypeSplash)) << "the splash";
    int32_t cameraIn = firstTurn([](const TraceTurn& t) { return t.cameraRoom == WaterRoom; }, water);
    ASSERT_GE(cameraIn, 0) << "the camera follows the drop into the pool";
    // 90 turns is three seconds, at the 30 turns a second the tests here reckon with.
    EXPECT_LT(cameraIn - water, 90);
    int32_t taken = firstTurn([](const TraceTurn& t) { return collected(t, SunkenGem); });
    ASSERT_GE(taken, 0);
    EXPECT_EQ(at(taken).room, WaterRoom);
    // From here each search starts where the last one ended, which ties surfacing, climbing out
    // and standing to this one swim. The pool room was already crossed on the way down, so a
    // search from the start could find that visit instead.
    int32_t surface = firstTurn([](const TraceTurn& t) { return t.footing == 5; }, taken);
    ASSERT_GE(surface, 0);
    int32_t climbed = firstTurn([](const TraceTurn& t) { return t.state == StateClimbOutOfWater; }, surface);
    ASSERT_GE(climbed, 0);
    int32_t dry = firstTurn([](const TraceTurn& t) { return t.room == PoolRoom && t.footing == 1; }, climbed);
    ASSERT_GE(dry, 0);
    EXPECT_FLOAT_EQ(at(dry).y, 768.0f) << "standing on the ledge";
}

TEST_F(Playthrough, TheKeyTurnsInTheKeyHoleWithForwardHeldAgainstItsPlate) {
    int32_t used = firstTurn([](const TraceTurn& t) { return t.state == StateUseKey; });
    ASSERT_GE(used, 0);
    EXPECT_EQ(at(used).room, KeyRoom);
    EXPECT_EQ(at(used).carried(TypeKey), 0) << "the key stays in the key hole";
    // The turn before still carries the key, so it leaves the player on the very turn the use
    // begins.
    EXPECT_EQ(at(used - 1).carried(TypeKey), 1);
    // Bumped against the plate just before, W held all along.
    int32_t bumped = firstTurn([](const TraceTurn& t) {
        // Either half of the animation counts, as the bump may show in the trace by either one.
        // The room is checked because the player may run into walls elsewhere on the route.
        return t.room == KeyRoom &&
               (t.anim == AnimRunIntoWallFirstHalf || t.anim == AnimRunIntoWallSecondHalf);
    });
    ASSERT_GE(bumped, 0);
    EXPECT_LT(bumped, used);
    // As this is the first bump in the key room, it must come less than 30 turns, a second, before
    // the key is used.
    EXPECT_GT(bumped, used - 30);
    int32_t holeOn = firstTurn([](const TraceTurn& t) { return on(t, KeyHole); });
    int32_t doorOn = firstTurn([](const TraceTurn& t) { return on(t, KeyDoor); });
    ASSERT_GE(holeOn, 0);
    ASSERT_GE(doorOn, 0);
    EXPECT_GT(holeOn, used + 30) << "the list waits for the end of the key animation";
    EXPECT_GT(doorOn, holeOn);
    EXPECT_LT(doorOn, entered(ChasmRoom));
}

TEST_F(Playthrough, TheShelfCarriesThePlayerAcrossTheChasm) {
    int32_t chasm = entered(ChasmRoom);
    ASSERT_GE(chasm, 0);
    int32_t hang = firstTurn([](const TraceTurn& t) { return t.room == ChasmRoom && t.footing == 3; }, chasm);
    ASSERT_GE(hang, 0) << "the jump catches the shelf's edge";
    int32_t shimmied = 0;
    // If the end room is never reached, entered() gives -1, the loop does not run, and the count
    // of 0 fails the check after it.
    for (int32_t i = chasm; i < entered(EndRoom); ++i) {
        EXPECT_LE(at(i).y, 768.0f) << "never down in the pit, turn " << i + 1;
        // Adds 1 for each turn spent in the shimmy state; the 300 asked for below is ten seconds
        // of it.
        shimmied += at(i).state == StateShimmyRight;
    }
    EXPECT_GT(shimmied, 300);
}

TEST_F(Playthrough, TheTimedLeverLetsThePlayerIntoTheVaultBeforeItsDoorShuts) {
    int32_t open = firstTurn([](const TraceTurn& t) { return on(t, VaultDoor); });
    ASSERT_GE(open, 0);
    int32_t vault = entered(VaultRoom);
    ASSERT_GT(vault, open);
    // Both must still be on at the turn of entry: it is not enough that the door opened once, the
    // player has to get in while the lever's time lasts.
    EXPECT_TRUE(on(at(vault), VaultDoor));
    EXPECT_TRUE(on(at(vault), TimedLever));
}

// A script written for one test, in the test's scratch folder.
std::string scriptFile(const std::string& name, const std::string& lines) {
    std::string path = (std::filesystem::current_path() / (name + ".txt")).string();
    // The stream is a temporary, closed at the end of this statement, so the whole script is on
    // disk before the runner is started on it.
    std::ofstream(path) << lines;
    return path;
}

// The doors are solid until opened: no puzzle can be skipped by running on.
constexpr float LeverPostFace = 11776 + 400;  // the lever's Item z plus its box's near side
// The runs go towards greater z, so both faces are upper limits for it: 12176 at the lever's post
// and 13263 at the door.
constexpr float DoorFace = 13311 - 48;        // the switch room's door: Item z less half the slab

struct RunPast {
    bool bumped = false;  // a run-into-wall animation played
    float furthest = 0;
    bool enteredDartRoom = false, doorOpened = false;
};

// `from` is an index, so it is one less than the turn number in a script. Every field keeps what
// happened at any time in the stretch: a player who slipped through the door and was pushed back
// would still show in `furthest` and `enteredDartRoom`.
RunPast runAlong(const std::vector<TraceTurn>& turns, size_t from = 0) {
    RunPast r;
    for (size_t i = from; i < turns.size(); ++i) {
        const TraceTurn& t = turns[i];
        r.bumped = r.bumped || t.anim == AnimRunIntoWallFirstHalf || t.anim == AnimRunIntoWallSecondHalf;
        r.furthest = std::max(r.furthest, t.z);
        r.enteredDartRoom = r.enteredDartRoom || t.room == DartRoom;
        r.doorOpened = r.doorOpened || (t.flags(SwitchDoor) & 0x3E00) != 0;
    }
    return r;
}

TEST(ClosedDoors, HoldingForwardFromTheStartStopsAtTheLeverInFrontOfTheFirstDoor) {
    // Each script line is a turn and a key going down (+) or up (-). W is never let go here, so
    // the player pushes against the post to the end.
    std::vector<TraceTurn> turns = play("hold_w", scriptFile("hold_w", "1 +KeyW\n"), 600);
    ASSERT_EQ(turns.size(), 600u);
    RunPast r = runAlong(turns);
    EXPECT_FALSE(r.enteredDartRoom);
    EXPECT_FALSE(r.doorOpened);
    EXPECT_LE(r.furthest, LeverPostFace);
    // Together with the limit above, the furthest z must lie over 12136 and at most 12176. The
    // lower bound catches a player who was stopped by something earlier.
    EXPECT_GT(r.furthest, LeverPostFace - 40) << "stopped at the post's face";
    EXPECT_TRUE(r.bumped);
    EXPECT_EQ(turns.back().room, SwitchRoom);
    // An exact comparison: pushing on from turn 401 to turn 600 must not have moved the player at
    // all.
    EXPECT_EQ(turns.back().z, turns[400].z) << "and stays there";
}

TEST(ClosedDoors, PastTheLeverUnpulledTheShutDoorStopsTheRunAtItsFace) {
    // Into the lever's post, a side step to the right round it, on at the door.
    std::vector<TraceTurn> turns = play("shut_door",
                                        scriptFile("shut_door",
                                                   "1 +KeyW\n320 -KeyW\n"
                                                   "330 +KeyShift\n330 +KeyD\n348 -KeyD\n348 -KeyShift\n"
                                                   "350 +KeyW\n"),
                                        500);
    ASSERT_EQ(turns.size(), 500u);
    EXPECT_GT(turns[349].x, 2656.0f) << "clear of the post";
    // Starts after W is pressed again at turn 350, so the earlier bump into the lever's post
    // cannot stand in for the bump against the door.
    RunPast r = runAlong(turns, 350);
    EXPECT_FALSE(r.enteredDartRoom);
    EXPECT_FALSE(r.doorOpened);
    EXPECT_LE(r.furthest, DoorFace);
    EXPECT_GT(r.furthest, DoorFace - 40) << "stopped at the slab's face";
    EXPECT_TRUE(r.bumped);
}

// The key is needed: without it the key hole turns nothing, its door stays
// shut, and nothing after it is reached.
TEST(KeyNeeded, ARunThatNeverTakesTheKeyCannotOpenTheVault) {
    std::vector<TraceTurn> turns = play("no_key", DEMO_SCRIPTS "/no_key.txt", 3000);
    ASSERT_EQ(turns.size(), 3000u);
    int32_t keyRoom = firstTurnOf(turns, [](const TraceTurn& t) { return t.room == KeyRoom; });
    ASSERT_GE(keyRoom, 0) << "the run gets as far as the key room";
    // Each turn is checked, not just the last, so a door that opened for a moment and shut again
    // would fail too.
    for (const TraceTurn& t : turns) {
        ASSERT_NE(t.state, StateUseKey);
        ASSERT_FALSE(on(t, KeyDoor));
        ASSERT_FALSE(on(t, VaultDoor));
        ASSERT_LT(t.z, 45056.0f) << "nothing beyond the key room's door";
    }
}

// W held at a switch or a key hole, then E: it is used. The lever in the
// switch room with the player bumping against its post; the timed lever
// with the player running on over its sectors. (The playthrough turns the
// key with W held against the key hole's plate.)
struct HeldForward {
    const char* name;
    std::string script;
    int32_t turns;
    // Counted from 1 as in the script, so this turn's element in the trace is at pressAt - 1.
    int32_t pressAt;
    int32_t wanted;
};

// The playthrough's lines up to (not including) turn `upTo`.
std::string playthroughUpTo(int32_t upTo) {
    std::ifstream in(DEMO_SCRIPTS "/playthrough.txt");
    std::string kept;
    // atoi reads the number at the head of a line and stops at the space after it: with `upTo`
    // 5709 a line for turn 5708 is kept and one for 5709 dropped. Blank and comment lines go as
    // well.
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#' && std::atoi(line.c_str()) < upTo) kept += line + "\n";
    return kept;
}

TEST(HeldForward, ThenActionUsesEachSwitchAndKeyHole) {
    const HeldForward cases[] = {
        {"the first lever, against its post",
         "1 +KeyW\n146 -KeyW\n170 +KeyE\n172 -KeyE\n220 +KeyW\n330 +KeyE\n332 -KeyE\n", 420, 330,
         StateSwitch},
        {"the timed lever, over its sectors", playthroughUpTo(5709) + "5690 +KeyE\n5692 -KeyE\n", 5760, 5690,
         StateSwitch},
    };
    for (const HeldForward& c : cases) {
        std::vector<TraceTurn> turns = play("held_forward", scriptFile("held_forward", c.script), c.turns);
        ASSERT_EQ(turns.size(), static_cast<size_t>(c.turns)) << c.name;
        // Searching from the press leaves out an earlier use; the first script already presses E
        // once at turn 170.
        int32_t used = firstTurnOf(
            turns, [&](const TraceTurn& t) { return t.state == c.wanted; }, c.pressAt - 1);
        ASSERT_GE(used, 0) << c.name;
        // For a press at turn 330 the reaction may come as early as index 329, a difference of -1,
        // and as late as index 359.
        EXPECT_LT(used - c.pressAt, 30) << c.name << ": within a second of the press";
    }
}

// Off the route: the hall's climbs, one after another along row 1.
TEST(HallLedges, ClimbsTheLowLedgeGrabsTheHighWallAndDropsOntoTheMiddleOne) {
    std::vector<TraceTurn> turns = play("ledges", DEMO_SCRIPTS "/ledges.txt", 330);
    ASSERT_EQ(turns.size(), 330u);
    // Like firstTurnOf, but bound to this run. Each step below starts from the one before, so the
    // climb, the hang, the high ledge and the drop must follow in that order.
    auto first = [&](auto pred, size_t from = 0) -> int32_t {
        for (size_t i = from; i < turns.size(); ++i)
            if (pred(turns[i])) return static_cast<int32_t>(i);
        return -1;
    };
    int32_t climb = first([](const TraceTurn& t) { return t.state == StateClimbLow; });
    ASSERT_GE(climb, 0);
    int32_t onLow = first([](const TraceTurn& t) { return t.footing == 1 && t.y == -512.0f; },
                          static_cast<size_t>(climb));
    ASSERT_GE(onLow, 0);
    int32_t hang = first([](const TraceTurn& t) { return t.state == StateHang && t.footing == 3; },
                         static_cast<size_t>(onLow));
    ASSERT_GE(hang, 0) << "the jump at the wall of 1024 catches its top";
    // A hanging player's y is 735 below the edge held: -1536 + 735 = -801. Standing on that same
    // edge it is -1536, as the next search expects.
    EXPECT_FLOAT_EQ(turns[static_cast<size_t>(hang)].y, -1536.0f + 735.0f);
    int32_t onHigh = first([](const TraceTurn& t) { return t.footing == 1 && t.y == -1536.0f; },
                           static_cast<size_t>(hang));
    ASSERT_GE(onHigh, 0);
    int32_t fell = first([](const TraceTurn& t) { return t.footing == 0; }, static_cast<size_t>(onHigh));
    ASSERT_GE(fell, 0);
    int32_t landed = first([](const TraceTurn& t) { return t.footing == 1; }, static_cast<size_t>(fell));
    ASSERT_GE(landed, 0);
    EXPECT_FLOAT_EQ(turns[static_cast<size_t>(landed)].y, -768.0f);
}

TEST(HallLedges, HangsFromTheStairsTopAndShimmiesAlongIt) {
    std::vector<TraceTurn> turns = play("shimmy", DEMO_SCRIPTS "/shimmy.txt", 460);
    ASSERT_EQ(turns.size(), 460u);
    // A count equal to the size means no hang was found, which the assertion below catches before
    // the index is used.
    size_t hang = 0;
    while (hang < turns.size() && !(turns[hang].state == StateHang && turns[hang].footing == 3)) ++hang;
    ASSERT_LT(hang, turns.size()) << "the jump at the 1024 ledge catches it";
    EXPECT_FLOAT_EQ(turns[hang].y, -1024.0f + 735.0f);
    size_t moved = 0;
    float from = turns[hang].z, to = from;
    // From the catch to the end of the trace the player may neither let go nor change height, so
    // the script must end while still hanging.
    for (size_t i = hang; i < turns.size(); ++i) {
        EXPECT_EQ(turns[i].footing, 3) << "still hanging at turn " << i + 1;
        EXPECT_FLOAT_EQ(turns[i].y, turns[hang].y);
        if (turns[i].state == StateShimmyLeft) ++moved;
        to = turns[i].z;
    }
    EXPECT_GT(moved, 30u);
    // The difference is signed, so the player has to move towards greater z; shimmying the other
    // way fails.
    EXPECT_GT(to - from, 400.0f) << "along the ledge";
    EXPECT_EQ(turns.back().state, StateHang) << "hanging still once A is let go";
}

TEST(HallSlopes, TheGentleOneIsRunUpTheSteepOneSlidesThePlayerBack) {
    std::vector<TraceTurn> turns = play("slopes", DEMO_SCRIPTS "/slopes.txt", 320);
    ASSERT_EQ(turns.size(), 320u);
    float highestOnGentle = 0;
    int32_t slides = 0;
    float furthestX = 0;
    for (const TraceTurn& t : turns) {
        // The gentle slope lies between x 5120 and 6144. Lower y is higher up, hence the min, and
        // only standing turns count, so a jump cannot pass for running up.
        if (t.x > 5120 && t.x < 6144 && t.footing == 1) highestOnGentle = std::min(highestOnGentle, t.y);
        // Counts turns spent sliding back, so one slide adds as many as it lasts.
        if (t.footing == 2 && t.state == StateSlideBack) ++slides;
        furthestX = std::max(furthestX, t.x);
        if (t.x > 7168) {
            EXPECT_GT(t.y, -64.0f) << "never far up the steep slope";
        }
    }
    EXPECT_LT(highestOnGentle, -150.0f) << "runs up the gentle slope on its feet";
    EXPECT_GE(slides, 3) << "the steep slope keeps sliding the player back";
    EXPECT_LT(furthestX, 7168.0f + 128.0f);
}

TEST(Tower, ClimbsTheFirstThreeLedgesOfTheShaft) {
    std::vector<TraceTurn> turns = play("tower", DEMO_SCRIPTS "/tower.txt", 480);
    ASSERT_EQ(turns.size(), 480u);
    // A height is added when it differs from the last one stood on, so a fall back to a lower
    // ledge would add an entry and break the comparison below.
    std::vector<float> heights;  // each height stood on in the tower, in order
    int32_t climbs = 0;
    for (size_t i = 0; i < turns.size(); ++i) {
        const TraceTurn& t = turns[i];
        if (t.room != TowerRoom) continue;
        if (t.footing == 1 && (heights.empty() || heights.back() != t.y)) heights.push_back(t.y);
        // Counts the turn a climb begins: the state lasts over several turns, and those whose
        // previous turn was already climbing are passed over. The test for i == 0 keeps the look
        // back inside the trace.
        if (t.state == StateClimbLow && (i == 0 || turns[i - 1].state != StateClimbLow)) ++climbs;
    }
    EXPECT_EQ(heights, (std::vector<float>{0.0f, -512.0f, -1024.0f, -1536.0f}));
    EXPECT_EQ(climbs, 3);
}

}  // namespace
