// The camera over long varied play on the demo level: wandering at random,
// orbiting with the mouse and the stick, through doorways, along walls, into
// the pool, up the tower and along the route with orbit nudges. After every
// step the eye audit holds (eye_audit.h) and the picture has no void.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "tests/camera/camera_play.h"
#include "tests/camera/eye_audit.h"
#include "tools/mkdemo/demo.h"

namespace {

InputEvent press(int32_t turn, KeyCode code, bool down) {
    return inputEvent(down ? InputEvent::Press : InputEvent::Release, turn, code);
}
InputEvent stick(int32_t turn, float x, float y) {
    return inputEvent(InputEvent::Stick, turn, KeyNone, {x, y});
}
InputEvent mouse(int32_t turn, float x, float y) {
    return inputEvent(InputEvent::Mouse, turn, KeyNone, {x, y});
}

// Random wandering: runs, turns, steps back, jumps, orbits with the stick and
// drags with the mouse, each for a random while, from a fixed seed.
std::vector<InputEvent> wandering(uint32_t seed, int32_t turns) {
    std::mt19937 random(seed);
    auto pick = [&](uint32_t n) { return static_cast<int32_t>(random() % n); };
    std::vector<InputEvent> events;
    const KeyCode moves[] = {KeyW, KeyW, KeyW, KeyS, KeyA, KeyD, KeyNone};
    for (int32_t turn = 1; turn < turns;) {
        int32_t length = 10 + pick(80);
        KeyCode move = moves[pick(7)];
        KeyCode turnKey = pick(3) == 0 ? (pick(2) ? KeyA : KeyD) : KeyNone;
        if (move != KeyNone) events.push_back(press(turn, move, true));
        if (turnKey != KeyNone && turnKey != move)
            events.push_back(press(turn + pick(length), turnKey, true));
        if (pick(6) == 0) {
            int32_t at = turn + pick(length);
            events.push_back(press(at, KeySpace, true));
            events.push_back(press(at + 2, KeySpace, false));
        }
        switch (pick(4)) {
            case 0:
                events.push_back(
                    stick(turn, float(pick(201) - 100) / 100.0f, float(pick(201) - 100) / 100.0f));
                events.push_back(stick(turn + length - 1, 0, 0));
                break;
            case 1: {
                float x = 640, y = 360;
                events.push_back(mouse(turn, x, y));
                events.push_back(press(turn, MouseRight, true));
                for (int32_t t = turn + 1; t < turn + length - 1; t += 3) {
                    x += float(pick(121) - 60);
                    y += float(pick(61) - 30);
                    events.push_back(mouse(t, x, y));
                }
                events.push_back(press(turn + length - 1, MouseRight, false));
                break;
            }
            default: break;
        }
        turn += length;
        for (KeyCode k : {move, turnKey})
            if (k != KeyNone) events.push_back(press(turn, k, false));
    }
    return events;
}

struct DemoPlay {
    const char* name;
    std::vector<InputEvent> events;
    int32_t turns;
};

void audit(const DemoPlay& play) {
    SCOPED_TRACE(play.name);
    std::unique_ptr<World> w = playWorld(demoLevel(), true);
    ASSERT_TRUE(w);
    EyeAudit eyes(*w);
    playTurns(*w, play.events, play.turns,
              [&](int32_t turn, const Picture* picture) { eyes.check(turn, picture); });
    std::printf("%s: %s\n", play.name, eyes.report().summary().c_str());
    EXPECT_EQ(eyes.report().faults(), 0) << eyes.report().summary();
}

// The route with the stick nudged now and then: the orbit offset must ease
// back behind the player, or the eye stays behind in a doorway.
std::vector<InputEvent> routeWithNudges() {
    std::vector<InputEvent> events = scriptEvents(DEMO_SCRIPTS "/playthrough.txt");
    std::mt19937 random(31);
    for (int32_t turn = 60; turn < 1780; turn += 90 + static_cast<int32_t>(random() % 60)) {
        float x = static_cast<float>(random() % 201) / 100.0f - 1.0f,
              y = static_cast<float>(random() % 101) / 100.0f - 0.5f;
        events.push_back(stick(turn, x, y));
        events.push_back(stick(turn + 8 + static_cast<int32_t>(random() % 20), 0, 0));
    }
    return events;
}

TEST(DemoCamera, Wandering) { audit({"wandering", wandering(7, 2400), 2400}); }
TEST(DemoCamera, WanderingAgain) { audit({"wandering again", wandering(1234, 2400), 2400}); }
TEST(DemoCamera, Orbit) { audit({"orbit", scriptEvents(CAMERA_SCRIPTS "/orbit.txt"), 1950}); }
TEST(DemoCamera, Walls) { audit({"walls", scriptEvents(CAMERA_SCRIPTS "/walls.txt"), 2840}); }
TEST(DemoCamera, Doorways) { audit({"doorways", scriptEvents(CAMERA_SCRIPTS "/doorways.txt"), 1600}); }
TEST(DemoCamera, Pool) { audit({"pool", scriptEvents(CAMERA_SCRIPTS "/pool.txt"), 2050}); }
TEST(DemoCamera, Tower) { audit({"tower", scriptEvents(CAMERA_SCRIPTS "/tower.txt"), 1600}); }
TEST(DemoCamera, Route) { audit({"route", scriptEvents(DEMO_SCRIPTS "/playthrough.txt"), 1800}); }
TEST(DemoCamera, RouteWithNudges) { audit({"route nudged", routeWithNudges(), 1800}); }
TEST(DemoCamera, LookAround) { audit({"look", scriptEvents(DEMO_SCRIPTS "/look_around.txt"), 800}); }

}  // namespace
