// The camera in the places that test it: corners, pillars, doorways, pits,
// low ceilings, water and rooms at negative coordinates, each a small
// levelkit level that the playable character moves through while the stick
// and the mouse orbit the eye. After every step the eye audit holds
// (eye_audit.h) and the picture shows no void.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "camera/camera.h"
#include "player/player_actor.h"
#include "tests/camera/camera_play.h"
#include "tests/camera/eye_audit.h"
#include "tests/camera/kit_levels.h"

namespace {

using namespace kitlevels;

struct EyeCase {
    const char* name;
    std::function<LevelData()> level;
    std::vector<Hold> script;
    // Where the script must have taken the character, so that the case
    // still tries what it names.
    std::function<bool(const Actor& player)> reached;
};

TEST(EyeScenario, TheAuditHoldsAfterEveryStep) {
    const vec2 still{}, right{1, 0}, left{-1, 0}, up{0, -1}, down{0, 1};
    const EyeCase cases[] = {
        // The wanted eye lies inside the wall behind; turning sweeps it
        // across the wall's face.
        {"turning against a wall",
         [] {
             return hall({3584, 0, 1536}, 0);
         },
         {{60, {KeyD}}, {60, {KeyA}}, {30, {}}},
         [](const Actor& p) { return p.position.z == 1536.0f && p.rotation.y != 0.0f; }},
        // Walking backwards into a corner, then orbiting the eye round it,
        // over the top and under the floor.
        {"backing into a corner",
         [] {
             return hall({2560, 0, 2560}, 8192);
         },
         {{90, {KeyS}}, {20, {}}, {90, {}, right}, {45, {}, up}, {45, {}, down}, {30, {}, still, 40}},
         [](const Actor& p) { return p.position.x < 1700.0f && p.position.z < 1700.0f; }},
        // Running in under a ceiling 1024 over the floor, then orbiting the
        // eye up into it and down onto the floor.
        {"a low ceiling",
         [] {
             return hall({5120, 0, 3584}, 0);
         },
         {{40, {KeyW}}, {30, {}}, {45, {}, up}, {90, {}, down}, {45, {}, right}},
         [](const Actor& p) { return p.position.z > 4096.0f + 512.0f; }},
        // Running past a row of pillars, stopping behind one and orbiting:
        // the pillars stand between the eye and the player.
        {"pillars",
         [] {
             return pillars({1536, 0, 1536}, 0);
         },
         {{80, {KeyW}},
          {30, {KeyD}},
          {50, {KeyW}},
          {10, {}},
          {120, {}, right},
          {60, {}, left, -30},
          {60, {KeyS}}},
         [](const Actor& p) { return p.position.z > 4096.0f; }},
        // Into a doorway one sector wide, spinning in it while the eye
        // orbits the other way, out again and back in walking backwards.
        {"a doorway",
         [] {
             return doorway({2560, 0, 1536}, 0);
         },
         {{45, {KeyW}},
          {90, {KeyD}, left},
          {90, {KeyA}, right},
          {30, {}, still, 50},
          {60, {KeyW}},
          {160, {KeyS}}},
         [](const Actor& p) { return p.item().room == 1 && p.position.z > 3200.0f; }},
        // Off the edge into a pit 2048 deep and out of sight of the eye's
        // old place, then looking round at its bottom.
        {"a pit",
         [] {
             return pit({2560, 0, 1536}, 0);
         },
         {{70, {KeyW}}, {60, {}}, {90, {}, right}, {45, {}, up}},
         [](const Actor& p) { return p.position.y > 1500.0f; }},
        // Running off the edge into the water and swimming down to its floor.
        {"falling into water",
         [] {
             return pool({2560, 0, 2560}, 0);
         },
         {{60, {KeyW}}, {90, {KeyW, KeySpace}}, {60, {}}, {45, {}, up}},
         [](const Actor& p) { return p.item().room == 1 && p.position.y > 3072.0f - 256.0f; }},
        // The pillars and the corner again in a room placed west of and
        // behind the origin.
        {"pillars at negative coordinates",
         [] {
             return pillars({1536, 0, 1536}, 0, Far);
         },
         {{80, {KeyW}}, {30, {KeyD}}, {50, {KeyW}}, {10, {}}, {120, {}, right}, {60, {KeyS}}},
         [](const Actor& p) { return p.position.z > float(Far.z) + 4096.0f; }},
    };
    for (const EyeCase& k : cases) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<World> w = playWorld(k.level(), true);
        ASSERT_TRUE(w);
        EyeAudit eyes(*w);
        playHolds(*w, k.script, [&](int32_t step, const Picture* picture) { eyes.check(step, picture); });
        EXPECT_EQ(eyes.report().faults(), 0) << eyes.report().summary();
        const Actor& p = *w->player;
        EXPECT_TRUE(k.reached(p)) << "the character went elsewhere: (" << p.position.x << ", " << p.position.y
                                  << ", " << p.position.z << ") in room " << p.item().room;
    }
}

}  // namespace

// A fixed camera in another room is reached by a cut and left by one: the
// eye is at the spot from the first step, and behind the player, where it
// would follow from, from the first step after.
TEST(EyeScenario, AFixedCameraInAnotherRoomCutsInAndOut) {
    std::unique_ptr<World> w = playWorld(fixedCameraHalls({3584, 0, TriggerZ - 300}, 0, false), true);
    ASSERT_TRUE(w);
    Camera& c = *worldCamera(*w);
    const CameraSpot& spot = w->level.cameraSpots[0];
    const vec3 spotAt{float(spot.x), float(spot.y), float(spot.z)};
    EyeAudit eyes(*w);
    int32_t fixedSteps = 0, cutsOut = 0;
    bool wasFixed = false;
    playHolds(*w, {{20, {}}, {14, {KeyW}}, {90, {}}, {30, {KeyW}}, {120, {}}},
              [&](int32_t step, const Picture* p) {
                  eyes.check(step, p);
                  if (c.fixedCamera >= 0) {
                      ++fixedSteps;
                      EXPECT_EQ(c.position, spotAt) << "step " << step;
                      EXPECT_EQ(c.getRoom(), spot.room) << "step " << step;
                  } else if (wasFixed) {
                      ++cutsOut;
                      EXPECT_EQ(c.position, c.destination)
                          << "step " << step << ": placed behind the player at once";
                      EXPECT_EQ(c.getRoom(), 0);
                  }
                  wasFixed = c.fixedCamera >= 0;
              });
    EXPECT_EQ(eyes.report().faults(), 0) << eyes.report().summary();
    EXPECT_GT(fixedSteps, 90 + 60) << "stood on for 3 s, then 2 s more";
    EXPECT_EQ(cutsOut, 1);
}

// A fixed camera in the eye's own room is reached by a short move and left
// by one: half a second each way, eased, around the player rather than
// through it, and then exactly at the spot.
TEST(EyeScenario, AFixedCameraInTheEyesRoomMovesInAndOutSmoothly) {
    std::unique_ptr<World> w = playWorld(fixedCameraHalls({3584, 0, TriggerZ - 300}, 0, true), true);
    ASSERT_TRUE(w);
    Camera& c = *worldCamera(*w);
    const CameraSpot& spot = w->level.cameraSpots[0];
    const vec3 spotAt{float(spot.x), float(spot.y), float(spot.z)};
    EyeAudit eyes(*w);
    int32_t began = -1, arrived = -1, ended = -1, settled = -1;
    float longestStep = 0, way = 0;
    vec3 last = c.position;
    playHolds(*w, {{20, {}}, {14, {KeyW}}, {90, {}}, {30, {KeyW}}, {120, {}}},
              [&](int32_t step, const Picture* p) {
                  eyes.check(step, p);
                  if (c.fixedCamera >= 0 && began < 0) {
                      began = step;
                      way = length(spotAt - last);
                  }
                  if (began >= 0 && arrived < 0 && c.position == spotAt) arrived = step;
                  if (began >= 0 && arrived < 0)
                      longestStep = std::max(longestStep, length(c.position - last));
                  if (arrived >= 0 && ended < 0 && c.fixedCamera < 0) ended = step;
                  if (ended >= 0 && settled < 0 && length(c.position - c.destination) < 1.0f) settled = step;
                  last = c.position;
              });
    EXPECT_EQ(eyes.report().faults(), 0) << eyes.report().summary();
    ASSERT_GE(began, 0) << "the trigger was reached";
    ASSERT_GE(arrived, 0);
    EXPECT_GE(arrived - began, 10) << "a move, not a cut";
    EXPECT_LE(arrived - began, 16) << "a short one";
    EXPECT_LT(longestStep, way * 0.25f) << "eased: no step covers much of the way";
    ASSERT_GE(ended, 0);
    ASSERT_GE(settled, 0);
    EXPECT_LE(settled - ended, 16) << "back behind the player within half a second";
}
