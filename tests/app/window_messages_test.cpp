/*
 * Feeds window messages to handleWindowMessage without a window and checks what they leave behind:
 * the flags and positions in the global InputState, the window size, and the calls noted by the
 * recording platform. Each result also says whether the message was handled or is left to the
 * default handling. The global state outlives a test, so the fixture resets it first. The key
 * table and setControlValue are tested directly, without messages.
 */
#include <gtest/gtest.h>

#include "app/input.h"
#include "app/pause.h"
#include "app/screenshot_file.h"
#include "app/window_messages.h"
#include "core/frame_state.h"
#include "recording_platform.h"
#include "sound/fill_buffer.h"

namespace {

// The platform is a member and so starts empty in each test, but the input and frame state are
// global and need the resets. Tests that change the pause or the mouse scale put them back
// themselves.
class WindowMessages : public ::testing::Test {
protected:
    void SetUp() override {
        resetInputState();
        resetFrameState();
    }

    WindowMessageResult send(uint32_t kind, uint64_t wParam = 0, uint32_t lParam = 0) {
        return handleWindowMessage(WindowMessage{kind, wParam, lParam}, platform);
    }

    // Counts every flag, the one of KeyNone included, so a count of 1 proves that a message set
    // its own flag and no other.
    int downCount() const {
        int n = 0;
        for (bool d : InputState.down) n += d;
        return n;
    }

    RecordingPlatform platform;
};

TEST(VirtualKeyTable, GivesTheOneBasedPositionAndKeyNoneOtherwise) {
    struct Case {
        uint32_t virtualKey;
        KeyCode want;
    } cases[] = {
        {0x25, KeyLeft},  {0x27, KeyRight},  {0x26, KeyUp},    {0x28, KeyDown}, {0x20, KeySpace},
        {0x0D, KeyEnter}, {0x1B, KeyEscape}, {0x10, KeyShift}, {0x11, KeyCtrl}, {0x12, KeyAlt},
        {0x30, Key0},     {0x39, Key9},      {0x41, KeyA},     {0x44, KeyD},    {0x45, KeyE},
        {0x51, KeyQ},     {0x52, KeyR},      {0x53, KeyS},     {0x57, KeyW},    {0x5A, KeyZ},
        {0x70, KeyNone},  // F1
        {0x79, KeyNone},  // F10
        {0x00, KeyNone},  {0x2F, KeyNone},   {0x3A, KeyNone},  {0x40, KeyNone}, {0x5B, KeyNone},
        {0xA0, KeyNone},  // left shift as its own code is not in the table
    };
    // The KeyNone rows include the codes just outside each range: 0x2F and 0x3A around the digits
    // 0x30 to 0x39, 0x40 and 0x5B around the letters 0x41 to 0x5A.
    for (const auto& c : cases)
        EXPECT_EQ(keyCodeForVirtualKey(c.virtualKey), c.want) << std::hex << c.virtualKey;
}

TEST_F(WindowMessages, KeysGoDownAndUpThroughBothKindsOfKeyMessage) {
    struct Case {
        uint32_t down, up;
        uint64_t virtualKey;
        KeyCode code;
    } cases[] = {
        {WmKeyDown, WmKeyUp, 0x57, KeyW},          {WmKeyDown, WmKeyUp, 0x70, KeyNone},  // F1
        {WmSysKeyDown, WmSysKeyUp, 0x79, KeyNone},  // F10 is a system key
        {WmSysKeyDown, WmSysKeyUp, 0x12, KeyAlt},  {WmSysKeyDown, WmSysKeyUp, 0x52, KeyR},  // R with Alt held
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.virtualKey);
        // Keys outside the table all share the flag of KeyNone, so F1 and F10 are seen as down
        // there.
        WindowMessageResult r = send(c.down, c.virtualKey);
        EXPECT_TRUE(r.handled);  // never reaches the default handling, so no window menu
        EXPECT_EQ(r.result, 0);
        EXPECT_TRUE(InputState.down[c.code]);
        EXPECT_EQ(downCount(), 1);
        send(c.down, c.virtualKey);  // auto-repeat changes nothing
        EXPECT_TRUE(InputState.down[c.code]);
        EXPECT_TRUE(send(c.up, c.virtualKey).handled);
        EXPECT_EQ(downCount(), 0);
    }
    EXPECT_TRUE(platform.calls.empty());
}

TEST_F(WindowMessages, EscPausesAndResumesOnEachFreshPress) {
    // SetUp does not call this, so the test does so before and after; a pause left on would reach
    // later tests.
    resetGamePause();
    struct Step {
        uint32_t kind;
        uint32_t lParam;
        bool paused;
    } steps[] = {
        {WmKeyDown, 0, true},  {WmKeyDown, KeyWasDown, true},  // an auto-repeat
        {WmKeyUp, 0, true},    {WmSysKeyDown, 0, true},        // with Alt: not the pause
        {WmSysKeyUp, 0, true}, {WmKeyDown, 0, false},         {WmKeyUp, 0, false},
    };
    for (const auto& step : steps) {
        // 0x1B is Esc. The first press pauses; the repeat, marked by KeyWasDown, the releases and
        // the press with Alt change nothing; the next fresh press resumes.
        send(step.kind, 0x1B, step.lParam);
        EXPECT_EQ(gamePaused(), step.paused) << step.kind << " " << step.lParam;
        // The sound mixer must stop and go on together with the game.
        EXPECT_EQ(mixerPaused(), step.paused);
    }
    EXPECT_FALSE(InputState.down[KeyEscape]);  // its flag went down and up as any key's
    resetGamePause();
}

TEST_F(WindowMessages, F12AsksForOneScreenshotAPress) {
    // Nothing drawn here: the request shows as the answer of the next save.
    send(WmKeyDown, 0x7B);
    // KeyWasDown marks this as an auto-repeat, which must not ask again.
    send(WmKeyDown, 0x7B, KeyWasDown);
    // The first save uses up the request, even though it fails with nothing drawn. The second then
    // finds none, which shows that the repeat did not add one.
    EXPECT_NE(saveRequestedScreenshot("LEVEL.PHD", 0, 0), "");
    EXPECT_EQ(saveRequestedScreenshot("LEVEL.PHD", 0, 0), "");
    send(WmKeyUp, 0x7B);
    EXPECT_EQ(saveRequestedScreenshot("LEVEL.PHD", 0, 0), "");
    EXPECT_FALSE(InputState.down[KeyNone]);
}

TEST_F(WindowMessages, AltEnterTogglesOnEveryRepeatAndLeavesEnterAlone) {
    send(WmSysKeyDown, 0x12);  // Alt
    // Three presses with no release between them toggle three times, so holding the keys keeps
    // switching. The message is used up by this, and the flag of Enter stays up.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(send(WmSysKeyDown, 0x0D).handled);
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"fullscreen", "fullscreen", "fullscreen"}));
    EXPECT_FALSE(InputState.down[KeyEnter]);
    EXPECT_TRUE(InputState.down[KeyAlt]);

    // Alt's flag is still down here, yet nothing toggles: the kind of message decides, not the
    // stored flag.
    send(WmKeyDown, 0x0D);  // plain Enter is a key like the others
    EXPECT_TRUE(InputState.down[KeyEnter]);
    EXPECT_EQ(platform.calls.size(), 3u);
}

TEST_F(WindowMessages, CharactersAreSwallowedAndOthersAreLeftToTheDefault) {
    EXPECT_TRUE(send(WmChar, 'w').handled);
    EXPECT_TRUE(send(WmSysChar, 'w').handled);
    EXPECT_EQ(downCount(), 0);
    // Not handled means that the caller must pass the message on, or closing and painting would
    // lose their default behaviour.
    for (uint32_t other : {0x0010u /* WM_CLOSE */, 0x000Fu /* WM_PAINT */, 0x0112u /* WM_SYSCOMMAND */})
        EXPECT_FALSE(send(other).handled) << other;
}

TEST_F(WindowMessages, SizeDestroyAndDeviceChange) {
    // The width is the low word and the height the high word.
    send(WmSize, 0, packWords(1280, 720));
    EXPECT_EQ(windowWidth, 1280);
    EXPECT_EQ(windowHeight, 720);
    // Read as signed 16-bit words these would be -25536 and -1.
    send(WmSize, 0, packWords(40000, 65535));  // unsigned words
    EXPECT_EQ(windowWidth, 40000);
    EXPECT_EQ(windowHeight, 65535);

    WindowMessageResult change = send(WmDeviceChange);
    EXPECT_TRUE(change.handled);
    EXPECT_EQ(change.result, 1);
    WindowMessageResult destroy = send(WmDestroy);
    EXPECT_TRUE(destroy.handled);
    EXPECT_EQ(destroy.result, 0);
    // The device change asks for a joystick probe and the destroy for the end of the program; the
    // size messages ask the platform for nothing.
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"probe", "quit"}));
}

TEST_F(WindowMessages, MouseMoveTakesSignedWords) {
    send(WmMouseMove, 0, packWords(100, 200));
    EXPECT_EQ(InputState.mousePos.x, 100.0f);
    EXPECT_EQ(InputState.mousePos.y, 200.0f);
    // Unlike a size, a position is sign-extended: -5 travels as 0xFFFB and would read as 65531 if
    // taken as unsigned. -32768 is the lowest value a word can hold.
    send(WmMouseMove, 0, packWords(-5, -32768));  // outside the client area while captured
    EXPECT_EQ(InputState.mousePos.x, -5.0f);
    EXPECT_EQ(InputState.mousePos.y, -32768.0f);
    EXPECT_EQ(downCount(), 0);
}

TEST_F(WindowMessages, TheMouseSensitivityAndInvertedPitchScaleThePositions) {
    setMouseScale(2.0f, true);
    // Both axes are doubled and the pitch is negated: 100 becomes 200, and 50 becomes -100.
    send(WmMouseMove, 0, packWords(100, 50));
    EXPECT_EQ(InputState.mousePos.x, 200.0f);
    EXPECT_EQ(InputState.mousePos.y, -100.0f);
    // A press stores its position through the same scaling, so a drag measured from it is in the
    // same units as the later moves.
    send(WmRButtonDown, 0, packWords(10, 20));
    EXPECT_EQ(InputState.mousePressPos[MouseRight - MouseLeft].x, 20.0f);
    EXPECT_EQ(InputState.mousePressPos[MouseRight - MouseLeft].y, -40.0f);
    // Setting the scale back is part of the test and also keeps it from reaching the tests that
    // follow.
    setMouseScale(1.0f, false);
    send(WmMouseMove, 0, packWords(-5, 7));
    EXPECT_EQ(InputState.mousePos.x, -5.0f);
    EXPECT_EQ(InputState.mousePos.y, 7.0f);
}

TEST_F(WindowMessages, ButtonsLatchThePressPositionAndCaptureTheMouse) {
    struct Case {
        uint32_t down, up, doubleClick;
        KeyCode code;
    } cases[] = {
        {WmLButtonDown, WmLButtonUp, WmLButtonDblClk, MouseLeft},
        {WmRButtonDown, WmRButtonUp, WmRButtonDblClk, MouseRight},
        {WmMButtonDown, WmMButtonUp, WmMButtonDblClk, MouseMiddle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Each button starts from cleared state, otherwise the latches of the button before would
        // fail the check of the other slots below. The recorded calls are not part of SetUp and
        // are cleared on their own.
        SetUp();
        platform.calls.clear();
        // The press positions are indexed from the left button, which has slot 0.
        int slot = c.code - MouseLeft;

        send(c.down, 0, packWords(10, 20));
        EXPECT_TRUE(InputState.down[c.code]);
        EXPECT_EQ(InputState.mousePressPos[slot].x, 10.0f);
        EXPECT_EQ(InputState.mousePressPos[slot].y, 20.0f);

        // Pressed again while down (capture lost without a release): the
        // position moves, the latch does not.
        send(c.down, 0, packWords(30, 40));
        EXPECT_EQ(InputState.mousePos.x, 30.0f);
        EXPECT_EQ(InputState.mousePressPos[slot].x, 10.0f);

        // A release moves the current position but keeps the latch, so the start of a drag can
        // still be read after it ends.
        send(c.up, 0, packWords(-7, 50));
        EXPECT_FALSE(InputState.down[c.code]);
        EXPECT_EQ(InputState.mousePos.x, -7.0f);
        EXPECT_EQ(InputState.mousePressPos[slot].x, 10.0f);

        // A double click follows a release, so it latches again.
        send(c.doubleClick, 0, packWords(60, 70));
        EXPECT_TRUE(InputState.down[c.code]);
        EXPECT_EQ(InputState.mousePressPos[slot].x, 60.0f);
        EXPECT_EQ(InputState.mousePressPos[slot].y, 70.0f);

        // The other buttons' latches are untouched.
        for (int other = 0; other < 3; ++other)
            if (other != slot) {
                EXPECT_EQ(InputState.mousePressPos[other].x, 0.0f);
            }
        // The second press captures again although the flag was already down, since the capture
        // may have been lost; only the latch depends on the flag.
        EXPECT_EQ(platform.calls, (std::vector<std::string>{"capture", "capture", "release", "capture"}));
    }
}

TEST_F(WindowMessages, ActivationClearsEverythingButJoystickPresence) {
    InputState.joyPresent = true;
    send(WmKeyDown, 0x57);
    send(WmLButtonDown, 0, packWords(5, 6));
    InputState.stickLeft = {0.5f, 0.5f};
    InputState.stickRight = {-0.5f, 0.5f};
    InputState.zPlus = 0.4f;
    InputState.zMinus = 0.2f;
    InputState.pov = 3;
    InputState.down[JoyButton1] = InputState.down[JoyPov] = true;

    // Losing and gaining the window's focus clear alike. Key-up messages sent elsewhere in between
    // never arrive, so kept flags could stay down.
    for (uint64_t state : {0u /* deactivated */, 1u /* activated */}) {
        EXPECT_TRUE(send(WmActivate, state).handled);
        EXPECT_EQ(downCount(), 0);
        EXPECT_TRUE(InputState.joyPresent);
        EXPECT_EQ(InputState.mousePos.x, 0.0f);
        EXPECT_EQ(InputState.mousePressPos[0].x, 0.0f);
        EXPECT_EQ(InputState.stickLeft.x, 0.0f);
        EXPECT_EQ(InputState.stickRight.x, 0.0f);
        EXPECT_EQ(InputState.zPlus, 0.0f);
        EXPECT_EQ(InputState.zMinus, 0.0f);
        EXPECT_EQ(InputState.pov, 0);
    }
    // A key still held reads as up until its next auto-repeat.
    send(WmKeyDown, 0x57);
    EXPECT_TRUE(InputState.down[KeyW]);
}

TEST(ControlValues, DeriveTheirDownFlags) {
    // This test does not use the fixture, so it has to reset the state itself.
    resetInputState();
    setControlValue(JoyPov, {3.9f, 0});
    EXPECT_EQ(InputState.pov, 3);  // truncated
    EXPECT_TRUE(InputState.down[JoyPov]);
    // A value of zero takes the flag up again; no separate release is needed.
    setControlValue(JoyPov, {0, 0});
    EXPECT_FALSE(InputState.down[JoyPov]);

    setControlValue(JoyZMinus, {0.25f, 0});
    EXPECT_EQ(InputState.zMinus, 0.25f);
    EXPECT_TRUE(InputState.down[JoyZMinus]);

    // For a mouse button the value is only a position: 3 and 4 are not zero, yet the flag stays
    // up, unlike for the controls above.
    setControlValue(MouseRight, {3, 4});  // the buttons share one position
    EXPECT_EQ(InputState.mousePos.x, 3.0f);
    EXPECT_FALSE(InputState.down[MouseRight]);
}

}  // namespace
