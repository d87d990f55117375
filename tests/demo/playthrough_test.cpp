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
    HallPickup = 8,
    Lever = 9,
    SwitchDoor = 10,
    Launcher = 11,
    Bird = 12,
    SunkenPickup = 13,
    Key = 14,
    KeyHole = 15,
    LastDoor = 16,
    TimedLever = 17,
    VaultDoor = 18,
};

constexpr int32_t HallRoom = 0, SwitchRoom = 1, DartRoom = 2, GalleryRoom = 3, PoolRoom = 4, WaterRoom = 5,
                  KeyRoom = 6, EndRoom = 7, VaultRoom = 8;

// Plays a script without pictures on the build's demo level (its
// demo-content, made by kestrune-mkdemo); the trace's turns, or none when the
// runner failed.
std::vector<TraceTurn> play(const std::string& name, const std::string& script, int32_t count) {
    std::string run = KESTRUNE_RUN_PATH " --level " DEMO_CONTENT "/LEVEL2_DEMO.PHD --music " DEMO_CONTENT
                      "/05.ogg --no-render --turns " + std::to_string(count) + " --input " + script + " --trace " +
                      name + ".jsonl > " + name + ".out 2>&1";
    std::vector<TraceTurn> turns;
    if (std::system(run.c_str()) != 0) return turns;
    std::ifstream in(name + ".jsonl");
    for (std::string line; std::getline(in, line);) turns.push_back(parseTraceTurn(line));
    return turns;
}

class Playthrough : public ::testing::Test {
protected:
    static void SetUpTestSuite() { turns = new std::vector<TraceTurn>(play("route", DEMO_SCRIPTS "/playthrough.txt", 1800)); }
    static void TearDownTestSuite() { delete turns; }

    // The first turn at which pred holds, or -1.
    template <typename P>
    static int32_t firstTurn(P pred, int32_t from = 0) {
        for (size_t i = static_cast<size_t>(from); i < turns->size(); ++i)
            if (pred((*turns)[i])) return static_cast<int32_t>(i);
        return -1;
    }
    static int32_t entered(int32_t room, int32_t from = 0) {
        return firstTurn([room](const TraceTurn& t) { return t.room == room; }, from);
    }
    static bool on(const TraceTurn& t, int32_t index) { return (t.flags(index) & 0x3E00) != 0; }
    static bool collected(const TraceTurn& t, int32_t index) { return (t.flags(index) & 0x100) != 0; }

    static std::vector<TraceTurn>* turns;
};

std::vector<TraceTurn>* Playthrough::turns = nullptr;

TEST_F(Playthrough, VisitsTheRoomsInRouteOrder) {
    ASSERT_EQ(turns->size(), 1800u) << "the runner plays the whole script";
    std::vector<int32_t> rooms;
    for (const TraceTurn& t : *turns)
        if (rooms.empty() || rooms.back() != t.room) rooms.push_back(t.room);
    // Into the water from the pool room above, out again onto its far ledge.
    std::vector<int32_t> route = {HallRoom, SwitchRoom, DartRoom, GalleryRoom, PoolRoom, WaterRoom,
                                  PoolRoom, KeyRoom,    EndRoom,  VaultRoom};
    EXPECT_EQ(rooms, route);
}

TEST_F(Playthrough, TakesThePickUpInTheHall) {
    int32_t taken = firstTurn([](const TraceTurn& t) { return collected(t, HallPickup); });
    ASSERT_GE(taken, 0);
    EXPECT_EQ((*turns)[static_cast<size_t>(taken)].room, HallRoom);
    EXPECT_LT(taken, entered(SwitchRoom));
}

TEST_F(Playthrough, TheLeverOpensTheDoorOnlyAfterItsPull) {
    int32_t pulled = firstTurn([](const TraceTurn& t) { return t.state == StateSwitch; });
    ASSERT_GE(pulled, 0);
    EXPECT_EQ((*turns)[static_cast<size_t>(pulled)].room, SwitchRoom);
    int32_t leverOn = firstTurn([](const TraceTurn& t) { return on(t, Lever); });
    int32_t doorOn = firstTurn([](const TraceTurn& t) { return on(t, SwitchDoor); });
    ASSERT_GE(leverOn, 0);
    ASSERT_GE(doorOn, 0);
    // The lever holds the rest of the list until its own move has ended.
    EXPECT_GT(doorOn, leverOn);
    EXPECT_LT(doorOn, entered(DartRoom));
    EXPECT_TRUE(on(turns->back(), SwitchDoor)) << "a lever without a timer opens for good";
}

TEST_F(Playthrough, TheCorridorTriggerFiresADartWithItsEffects) {
    int32_t dartRoom = entered(DartRoom);
    ASSERT_GE(dartRoom, 0);
    int32_t dart = firstTurn([](const TraceTurn& t) { return t.hasType(TypeProjectile); }, dartRoom);
    ASSERT_GE(dart, 0);
    EXPECT_EQ((*turns)[static_cast<size_t>(dart)].room, DartRoom);
    EXPECT_TRUE((*turns)[static_cast<size_t>(dart)].hasType(TypeLaunchFlash)) << "the launch flash goes with the dart";
    int32_t impact = firstTurn([](const TraceTurn& t) { return t.hasType(TypeImpact); }, dart);
    ASSERT_GE(impact, 0) << "the dart ends against the far wall";
    // The launcher switches back after the trigger's second and is fired again
    // while the player is still on the trigger; every dart ends.
    EXPECT_FALSE(turns->back().hasType(TypeProjectile));
    EXPECT_FALSE(on(turns->back(), Launcher));
}

TEST_F(Playthrough, TheGalleryTriggerHandsTheCameraToTheSpotLookingAtTheBird) {
    int32_t fixed = firstTurn([](const TraceTurn& t) { return t.fixedCamera == 0; });
    ASSERT_GE(fixed, 0);
    EXPECT_EQ((*turns)[static_cast<size_t>(fixed)].room, GalleryRoom);
    EXPECT_EQ((*turns)[static_cast<size_t>(fixed)].lookAtItem, Bird);
    int32_t released = firstTurn([](const TraceTurn& t) { return t.fixedCamera == -1; }, fixed);
    ASSERT_GE(released, 0) << "the spot's timer runs out";
    EXPECT_LE(released, entered(WaterRoom));
}

TEST_F(Playthrough, DropsIntoTheWaterTakesTheSunkenPickUpAndClimbsOut) {
    int32_t water = entered(WaterRoom);
    ASSERT_GE(water, 0);
    int32_t swimming = firstTurn([](const TraceTurn& t) { return t.footing == 4; }, water);
    ASSERT_GE(swimming, 0);
    EXPECT_TRUE((*turns)[static_cast<size_t>(swimming)].hasType(TypeSplash)) << "the splash";
    int32_t taken = firstTurn([](const TraceTurn& t) { return collected(t, SunkenPickup); });
    ASSERT_GE(taken, 0);
    EXPECT_EQ((*turns)[static_cast<size_t>(taken)].room, WaterRoom);
    int32_t surface = firstTurn([](const TraceTurn& t) { return t.footing == 5; }, taken);
    ASSERT_GE(surface, 0);
    int32_t climbed = firstTurn([](const TraceTurn& t) { return t.state == StateClimbOutOfWater; }, surface);
    ASSERT_GE(climbed, 0);
    int32_t dry = firstTurn([](const TraceTurn& t) { return t.room == PoolRoom && t.footing == 1; }, climbed);
    ASSERT_GE(dry, 0);
    EXPECT_FLOAT_EQ((*turns)[static_cast<size_t>(dry)].y, 768.0f) << "standing on the ledge";
}

TEST_F(Playthrough, TheKeyOpensTheLastDoorAfterTheKeyAnimation) {
    int32_t key = firstTurn([](const TraceTurn& t) { return collected(t, Key); });
    ASSERT_GE(key, 0);
    EXPECT_EQ((*turns)[static_cast<size_t>(key)].room, KeyRoom);
    int32_t used = firstTurn([](const TraceTurn& t) { return t.state == StateUseKey; }, key);
    ASSERT_GE(used, 0);
    int32_t holeOn = firstTurn([](const TraceTurn& t) { return on(t, KeyHole); });
    int32_t doorOn = firstTurn([](const TraceTurn& t) { return on(t, LastDoor); });
    ASSERT_GE(holeOn, 0);
    ASSERT_GE(doorOn, 0);
    EXPECT_GT(holeOn, used + 30) << "the list waits for the end of the key animation";
    EXPECT_GT(doorOn, holeOn);
    EXPECT_LT(doorOn, entered(EndRoom));
}

TEST_F(Playthrough, TheFlagTriggerAndTheTimedLeverLetThePlayerIntoTheVault) {
    int32_t flag = firstTurn([](const TraceTurn& t) { return t.flag1 == 1; });
    ASSERT_GE(flag, 0);
    EXPECT_EQ((*turns)[static_cast<size_t>(flag)].room, EndRoom);
    int32_t open = firstTurn([](const TraceTurn& t) { return on(t, VaultDoor); });
    ASSERT_GE(open, 0);
    int32_t vault = entered(VaultRoom);
    ASSERT_GT(vault, open);
    EXPECT_TRUE(on((*turns)[static_cast<size_t>(vault)], VaultDoor));
    // Five seconds (about 150 turns) later lever and door switch back.
    int32_t shut = firstTurn([](const TraceTurn& t) { return !on(t, VaultDoor); }, open);
    ASSERT_GE(shut, 0);
    EXPECT_NEAR(shut - open, 150, 5);
    EXPECT_FALSE(on(turns->back(), TimedLever));
    EXPECT_EQ(turns->back().room, VaultRoom);
}

// A script written for one test, in the test's scratch folder.
std::string scriptFile(const std::string& name, const std::string& lines) {
    std::string path = (std::filesystem::current_path() / (name + ".txt")).string();
    std::ofstream(path) << lines;
    return path;
}

// The doors are solid until opened: no puzzle can be skipped by running on.
constexpr float LeverPostFace = 11776 + 400;  // the lever's Item z plus its box's near side
constexpr float DoorFace = 13311 - 48;        // the switch room's door: Item z less half the slab

struct RunPast {
    bool bumped = false;  // a run-into-wall animation played
    float furthest = 0;
    bool enteredDartRoom = false, doorOpened = false;
};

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
    std::vector<TraceTurn> turns = play("hold_w", scriptFile("hold_w", "1 +KeyW\n"), 600);
    ASSERT_EQ(turns.size(), 600u);
    RunPast r = runAlong(turns);
    EXPECT_FALSE(r.enteredDartRoom);
    EXPECT_FALSE(r.doorOpened);
    EXPECT_LE(r.furthest, LeverPostFace);
    EXPECT_GT(r.furthest, LeverPostFace - 40) << "stopped at the post's face";
    EXPECT_TRUE(r.bumped);
    EXPECT_EQ(turns.back().room, SwitchRoom);
    EXPECT_EQ(turns.back().z, turns[400].z) << "and stays there";
}

TEST(ClosedDoors, PastTheLeverUnpulledTheShutDoorStopsTheRunAtItsFace) {
    // Into the lever's post, a side step to the right round it, on at the door.
    std::vector<TraceTurn> turns = play("shut_door", scriptFile("shut_door",
                                                                "1 +KeyW\n320 -KeyW\n"
                                                                "330 +KeyShift\n330 +KeyD\n348 -KeyD\n348 -KeyShift\n"
                                                                "350 +KeyW\n"),
                                        500);
    ASSERT_EQ(turns.size(), 500u);
    EXPECT_GT(turns[349].x, 2656.0f) << "clear of the post";
    RunPast r = runAlong(turns, 350);
    EXPECT_FALSE(r.enteredDartRoom);
    EXPECT_FALSE(r.doorOpened);
    EXPECT_LE(r.furthest, DoorFace);
    EXPECT_GT(r.furthest, DoorFace - 40) << "stopped at the slab's face";
    EXPECT_TRUE(r.bumped);
}

// Off the route: the hall's climbs, one after another along row 1.
TEST(HallLedges, ClimbsTheLowLedgeGrabsTheHighWallAndDropsOntoTheMiddleOne) {
    std::vector<TraceTurn> turns = play("ledges", DEMO_SCRIPTS "/ledges.txt", 330);
    ASSERT_EQ(turns.size(), 330u);
    auto first = [&](auto pred, size_t from = 0) -> int32_t {
        for (size_t i = from; i < turns.size(); ++i)
            if (pred(turns[i])) return static_cast<int32_t>(i);
        return -1;
    };
    int32_t climb = first([](const TraceTurn& t) { return t.state == StateClimbLow; });
    ASSERT_GE(climb, 0);
    int32_t onLow = first([](const TraceTurn& t) { return t.footing == 1 && t.y == -512.0f; }, static_cast<size_t>(climb));
    ASSERT_GE(onLow, 0);
    int32_t hang = first([](const TraceTurn& t) { return t.state == StateHang && t.footing == 3; }, static_cast<size_t>(onLow));
    ASSERT_GE(hang, 0) << "the jump at the wall of 1024 catches its top";
    EXPECT_FLOAT_EQ(turns[static_cast<size_t>(hang)].y, -1536.0f + 735.0f);
    int32_t onHigh = first([](const TraceTurn& t) { return t.footing == 1 && t.y == -1536.0f; }, static_cast<size_t>(hang));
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
    size_t hang = 0;
    while (hang < turns.size() && !(turns[hang].state == StateHang && turns[hang].footing == 3)) ++hang;
    ASSERT_LT(hang, turns.size()) << "the jump at the 1024 ledge catches it";
    EXPECT_FLOAT_EQ(turns[hang].y, -1024.0f + 735.0f);
    size_t moved = 0;
    float from = turns[hang].z, to = from;
    for (size_t i = hang; i < turns.size(); ++i) {
        EXPECT_EQ(turns[i].footing, 3) << "still hanging at turn " << i + 1;
        EXPECT_FLOAT_EQ(turns[i].y, turns[hang].y);
        if (turns[i].state == StateShimmyLeft) ++moved;
        to = turns[i].z;
    }
    EXPECT_GT(moved, 30u);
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
        if (t.x > 5120 && t.x < 6144 && t.footing == 1) highestOnGentle = std::min(highestOnGentle, t.y);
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
    constexpr int32_t TowerRoom = 10;
    std::vector<float> heights;  // each height stood on in the tower, in order
    int32_t climbs = 0;
    for (size_t i = 0; i < turns.size(); ++i) {
        const TraceTurn& t = turns[i];
        if (t.room != TowerRoom) continue;
        if (t.footing == 1 && (heights.empty() || heights.back() != t.y)) heights.push_back(t.y);
        if (t.state == StateClimbLow && (i == 0 || turns[i - 1].state != StateClimbLow)) ++climbs;
    }
    EXPECT_EQ(heights, (std::vector<float>{0.0f, -512.0f, -1024.0f, -1536.0f}));
    EXPECT_EQ(climbs, 3);
}

}  // namespace
