// The SDL backend on SDL's offscreen video driver: real SDL events, pushed
// into SDL's queue and dispatched as the main loop does, reach InputState.
#include <gtest/gtest.h>

#include "app/input.h"
#include "core/frame_state.h"
#include "entity/actor.h"
#include "player/player_actor.h"
#include "sdl_harness.h"

namespace {

// One SDL and one window serve the whole suite, so a test that changes the window has to put it
// back. Input and frame state are reset per test instead.
class SdlBackend : public ::testing::Test {
protected:
    static void SetUpTestSuite() { started = startSdl() && openWindow(640, 480); }
    static void TearDownTestSuite() {
        closeWindow();
        stopSdl();
    }
    void SetUp() override {
        ASSERT_TRUE(started);
        // Pumping comes before the resets: events still queued from opening the window or from an
        // earlier test are dispatched first, and whatever they wrote is then wiped. The other way
        // round they would leak into the test.
        pumpEvents();
        resetInputState();
        resetFrameState();
    }
    static bool started;
};

bool SdlBackend::started = false;

// Follows a key through both steps, SDL key to virtual key and virtual key to KeyCode. Left and
// right modifiers fold into one code, as do the two Enter keys, and a key without a code of its
// own ends as KeyNone.
TEST(SdlKeys, MapOntoTheVirtualKeyTable) {
    struct Case {
        const char* name;
        KeyCode want;
    } cases[] = {
        {"Left", KeyLeft},
        {"Right", KeyRight},
        {"Up", KeyUp},
        {"Down", KeyDown},
        {"Space", KeySpace},
        {"Return", KeyEnter},
        {"Keypad Enter", KeyEnter},
        {"Escape", KeyEscape},
        {"Left Shift", KeyShift},
        {"Right Shift", KeyShift},
        {"Left Ctrl", KeyCtrl},
        {"Right Ctrl", KeyCtrl},
        {"Left Alt", KeyAlt},
        {"Right Alt", KeyAlt},
        {"0", Key0},
        {"9", Key9},
        {"A", KeyA},
        {"R", KeyR},
        {"W", KeyW},
        {"Z", KeyZ},
        {"F1", KeyNone},
        {"F10", KeyNone},
        {"Tab", KeyNone},
        {"Keypad 5", KeyNone},
    };
    for (const auto& c : cases) {
        int32_t key = sdlKeyNamed(c.name);
        // An unknown name gives key 0. Without this check a misspelt name could pass unnoticed in
        // the rows that expect KeyNone.
        ASSERT_NE(key, 0) << c.name;
        EXPECT_EQ(keyCodeForVirtualKey(virtualKeyForSdlKey(key)), c.want) << c.name;
    }
}

// Angles run clockwise from up, 4500 for each eighth of a turn, so up and left together give
// 31500. Up is itself 0, which is why centred needs a value outside the circle, 0xFFFF.
TEST(SdlHat, DirectionsInHundredthsOfADegree) {
    struct Case {
        uint8_t hat;
        uint32_t pov;
    } cases[] = {
        {HatCentred, 0xFFFF},        {HatUp, 0},       {HatUp | HatRight, 4500},   {HatRight, 9000},
        {HatRight | HatDown, 13500}, {HatDown, 18000}, {HatDown | HatLeft, 22500}, {HatLeft, 27000},
        {HatLeft | HatUp, 31500},
    };
    for (const auto& c : cases) EXPECT_EQ(povForHat(c.hat), c.pov) << int(c.hat);
}

TEST_F(SdlBackend, AKeyEventReachesInputState) {
    int32_t w = sdlKeyNamed("W");
    pushKey(w, true, false);
    pumpEvents();
    EXPECT_TRUE(InputState.down[KeyW]);
    pushKey(w, false, false);
    pumpEvents();
    EXPECT_FALSE(InputState.down[KeyW]);

    // A key without a code is not dropped: its press is recorded in the KeyNone slot, so that slot
    // being set says nothing about which key it was.
    pushKey(sdlKeyNamed("F1"), true, false);
    pumpEvents();
    EXPECT_TRUE(InputState.down[KeyNone]);
}

TEST_F(SdlBackend, AltEnterTogglesFullScreenAndReturnsToTheWindowedSize) {
    int width = 0, height = 0;
    windowSize(width, height);
    ASSERT_FALSE(isFullScreen());

    pushKey(sdlKeyNamed("Left Alt"), true, true);
    // The third argument marks Alt as held during the event. Return is then used up by the toggle
    // and does not reach InputState as KeyEnter, while Alt itself is recorded as usual.
    pushKey(sdlKeyNamed("Return"), true, true);
    pumpEvents();
    EXPECT_TRUE(InputState.down[KeyAlt]);
    EXPECT_FALSE(InputState.down[KeyEnter]);
    EXPECT_TRUE(isFullScreen());

    pushKey(sdlKeyNamed("Return"), true, true, true);  // the auto-repeat toggles back
    pumpEvents();
    EXPECT_FALSE(isFullScreen());
    // The size is compared with the one read before the toggle, so going full screen must not
    // overwrite the remembered windowed size.
    int backWidth = 0, backHeight = 0;
    windowSize(backWidth, backHeight);
    EXPECT_EQ(backWidth, width);
    EXPECT_EQ(backHeight, height);

    pushKey(sdlKeyNamed("Return"), false, true);
    pushKey(sdlKeyNamed("Left Alt"), false, false);
    pumpEvents();
    EXPECT_FALSE(InputState.down[KeyAlt]);
}

TEST_F(SdlBackend, MouseButtonsLatchAndDoubleClicksCountAsPresses) {
    // Moves the pointer somewhere else first: the press position has to come from the button
    // event, (10, 20), not from the last motion, (5, 6).
    pushMotion(5, 6);
    pushButton(1, true, 1, 10, 20);
    pumpEvents();
    EXPECT_TRUE(InputState.down[MouseLeft]);
    EXPECT_EQ(InputState.mousePressPos[0].x, 10.0f);
    EXPECT_EQ(InputState.mousePressPos[0].y, 20.0f);

    // Release and second press go through in a single pump, so the flag alone could not tell a
    // counted press from an ignored pair. The press position moving from 10 to 30 does.
    pushButton(1, false, 1, 11, 21);
    pushButton(1, true, 2, 30, 40);  // the second click of a double click
    pumpEvents();
    EXPECT_TRUE(InputState.down[MouseLeft]);
    EXPECT_EQ(InputState.mousePressPos[0].x, 30.0f);

    // SDL numbers the buttons left 1, middle 2, right 3, while mousePressPos is ordered left,
    // right, middle. So button 3 lands in slot 1 and button 2 in slot 2.
    pushButton(3, true, 1, 50, 60);
    pushButton(2, true, 1, 70, 80);
    pumpEvents();
    EXPECT_TRUE(InputState.down[MouseRight]);
    EXPECT_TRUE(InputState.down[MouseMiddle]);
    EXPECT_EQ(InputState.mousePressPos[1].x, 50.0f);
    EXPECT_EQ(InputState.mousePressPos[2].y, 80.0f);
}

TEST_F(SdlBackend, LosingFocusClearsAHeldKey) {
    pushKey(sdlKeyNamed("Up"), true, false);
    pumpEvents();
    ASSERT_TRUE(InputState.down[KeyUp]);
    // No release is pushed for the held key. Once the window has lost focus the release may go
    // elsewhere, and the key would otherwise stay down.
    pushFocus(false);
    pumpEvents();
    EXPECT_FALSE(InputState.down[KeyUp]);
}

TEST_F(SdlBackend, ResizingWritesTheWindowSize) {
    resizeWindow(800, 500);
    pumpEvents();
    EXPECT_EQ(windowWidth, 800);
    EXPECT_EQ(windowHeight, 500);
    // Back to the suite's size, since the window is shared with the tests that follow.
    resizeWindow(640, 480);
    pumpEvents();
}

// A device without a mapping is read by raw numbers: axes 0 and 1 are the left stick, 2 is Z, 3
// and 4 the right stick. Here, unlike with a pad, the left stick does fill stickLeft. The probing
// pump must come before the axes are moved, because their positions at that point count as their
// rest.
TEST_F(SdlBackend, JoystickZeroThroughTheJoystickApi) {
    ASSERT_TRUE(attachJoystick(6, 12, 1));
    pumpEvents();  // the device-added event probes it
    EXPECT_TRUE(InputState.joyPresent);

    setJoystickAxis(0, 32767);  // left stick full right
    setJoystickAxis(1, 0);
    setJoystickAxis(2, -32768);  // Z full negative
    setJoystickAxis(3, -32768);  // U: right stick x
    setJoystickAxis(4, 0);       // R: right stick y
    setJoystickHat(HatRight);
    // Buttons count from 0 on the device and from 1 in the codes, so 0 is JoyButton1 and 9 is
    // JoyButton10.
    setJoystickButton(0, true);
    setJoystickButton(9, true);
    setJoystickButton(10, true);  // an eleventh button is ignored
    pollTheJoystick();
    EXPECT_NEAR(InputState.stickLeft.x, 1.0f, 1e-6f);
    EXPECT_NEAR(InputState.stickLeft.y, 0.0f, 1e-4f);
    EXPECT_NEAR(InputState.stickRight.x, -1.0f, 1e-6f);
    EXPECT_EQ(InputState.zMinus, 1.0f);
    EXPECT_TRUE(InputState.down[JoyZMinus]);
    EXPECT_EQ(InputState.pov, 3);
    EXPECT_TRUE(InputState.down[JoyButton1]);
    EXPECT_TRUE(InputState.down[JoyButton10]);
    EXPECT_FALSE(InputState.down[JoyButton2]);

    // Unplugged: the next poll clears the joystick's part of the input.
    detachJoystick();
    // Polled without a pump in between, so the poll has to notice the missing device by itself,
    // before the removal event is dispatched.
    pollTheJoystick();
    EXPECT_FALSE(InputState.joyPresent);
    EXPECT_FALSE(InputState.down[JoyButton1]);
    EXPECT_FALSE(InputState.down[JoyPov]);
    EXPECT_EQ(InputState.stickLeft.x, 0.0f);
    pumpEvents();  // the device-removed event probes again: still absent
    EXPECT_FALSE(InputState.joyPresent);
}

// The rest maps to 32768, and the travel from there to either end is stretched to fill that side
// of 0 to 65535. With rest -32768, value 0 is 32768 of 65535 steps along; that share of the upper
// 32767 is 16383, giving 49151. With rest 0 the result is simply value + 32768, so 1234 becomes
// 34002.
TEST(SdlRawAxis, IsMeasuredFromItsRest) {
    struct Case {
        int16_t value, rest;
        uint32_t want;
    } cases[] = {
        {0, 0, 32768},           {-32768, 0, 0},      {32767, 0, 65535},      {1234, 0, 34002},
        {-32768, -32768, 32768}, {0, -32768, 49151},  {32767, -32768, 65535}, {32767, 32767, 32768},
        {-32768, 32767, 0},      {1000, 1000, 32768},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rawAxisFromRest(c.value, c.rest), c.want) << c.value << " from " << c.rest;
}

TEST_F(SdlBackend, AnAxisRestingAtOneEndDoesNotReadAsHeld) {
    // A pad SDL has no mapping for, its triggers on axes 2 and 5 resting at
    // the negative end when it is plugged in.
    ASSERT_TRUE(attachJoystick(6, 12, 1));
    // Set between attaching and the pump, so that the probe finds the axes at this end and takes
    // it as their rest.
    setJoystickAxis(2, -32768);
    setJoystickAxis(5, -32768);
    pumpEvents();
    ASSERT_TRUE(InputState.joyPresent);
    pollTheJoystick();
    EXPECT_FALSE(InputState.down[JoyZPlus]);
    EXPECT_FALSE(InputState.down[JoyZMinus]);
    EXPECT_EQ(controlBits(InputState, 100), 0);

    setJoystickHat(HatUp);  // the hat is no longer overridden by a sidestep
    pollTheJoystick();
    EXPECT_EQ(controlBits(InputState, 100), InputForward);

    setJoystickHat(HatCentred);
    setJoystickAxis(2, 32767);  // pressed all the way: one half of the Z axis
    pollTheJoystick();
    EXPECT_NEAR(InputState.zPlus, 1.0f, 1e-4f);
    EXPECT_EQ(controlBits(InputState, 100), InputWalk | InputLeft);
    // Half way from a rest of -32768: the raw value is 49151, and 16383 of 32767 reads as about
    // 0.5.
    setJoystickAxis(2, 0);
    pollTheJoystick();
    EXPECT_NEAR(InputState.zPlus, 0.5f, 1e-4f);
    setJoystickAxis(2, -32768);
    pollTheJoystick();
    EXPECT_FALSE(InputState.down[JoyZPlus]);
    detachJoystick();
    pumpEvents();
}

TEST_F(SdlBackend, QuitEndsTheLoop) {
    // Checked before the push, so a quit left over from earlier could not pass for this one.
    EXPECT_FALSE(quitPosted());
    pushQuit();
    pumpEvents();
    EXPECT_TRUE(quitPosted());
}

}  // namespace
