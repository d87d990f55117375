// Pads through XInput: each control of an XInput reading plays as the same
// control of an SDL or browser pad (the shared table of app/gamepad.h), and
// a system without the library, or with no pad, leaves joystick 0 to WinMM.
#include <gtest/gtest.h>

#include <xinput.h>

#include "app/gamepad.h"
#include "platform/win32/xinput_pad.h"

namespace {

// The buttons and directions joystick 0 reads from a pad holding one control.
JoystickReading held(uint16_t buttons, uint8_t leftTrigger = 0, uint8_t rightTrigger = 0) {
    XInputReading x;
    x.buttons = buttons;
    x.leftTrigger = leftTrigger;
    x.rightTrigger = rightTrigger;
    return gamepadReading(gamepadFromXInput(x));
}

TEST(XInputPad, EachControlPlaysAsOnEveryOtherPlatform) {
    // The README's gamepad column: A jumps (button 3), B turns round (2),
    // X, the right shoulder and trigger act (1), Y is secondary (4), the
    // left shoulder and trigger walk (5).
    struct Case {
        const char* control;
        JoystickReading reading;
        uint32_t buttons;
    } cases[] = {
        {"A", held(XINPUT_GAMEPAD_A), 1u << 2},
        {"B", held(XINPUT_GAMEPAD_B), 1u << 1},
        {"X", held(XINPUT_GAMEPAD_X), 1u << 0},
        {"Y", held(XINPUT_GAMEPAD_Y), 1u << 3},
        {"right shoulder", held(XINPUT_GAMEPAD_RIGHT_SHOULDER), 1u << 0},
        {"left shoulder", held(XINPUT_GAMEPAD_LEFT_SHOULDER), 1u << 4},
        {"right trigger", held(0, 0, 200), 1u << 0},
        {"left trigger", held(0, 200, 0), 1u << 4},
        {"a trigger under half way", held(0, 100, 100), 0},
        {"Back", held(XINPUT_GAMEPAD_BACK), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.reading.buttons, c.buttons) << c.control;

    EXPECT_EQ(held(XINPUT_GAMEPAD_DPAD_UP).pov, 0u);
    EXPECT_EQ(held(XINPUT_GAMEPAD_DPAD_RIGHT | XINPUT_GAMEPAD_DPAD_DOWN).pov, 13500u);
    EXPECT_EQ(held(0).pov, JoyPovCentred);
    EXPECT_TRUE(gamepadHeld(gamepadFromXInput(XInputReading{XINPUT_GAMEPAD_START}), GamepadStart));
}

TEST(XInputPad, SticksGrowTowardThePlayerAsTheSharedStateDoes) {
    XInputReading x;
    x.leftY = 32767;    // the left stick pushed forward
    x.rightX = -32768;  // the right stick full left
    x.rightY = -32767;  // and pulled back
    GamepadState pad = gamepadFromXInput(x);
    EXPECT_FLOAT_EQ(pad.leftStick.y, -1.0f);
    EXPECT_FLOAT_EQ(pad.rightStick.x, -1.0f);
    EXPECT_FLOAT_EQ(pad.rightStick.y, 1.0f);
    // Forward on the left stick is the player's forward direction.
    EXPECT_EQ(gamepadReading(pad).pov, 0u);
    // The right stick orbits the camera: its full left is X's low end.
    EXPECT_EQ(gamepadReading(pad).x, 0u);
}

TEST(XInputPad, NoLibraryMeansNoPad) {
    XInputPads pads;
    const char* const none[] = {"kestrune-no-such-xinput.dll", nullptr};
    EXPECT_FALSE(pads.load(none));
    EXPECT_FALSE(pads.loaded());
    EXPECT_EQ(pads.firstConnected(), -1);
    XInputReading unused;
    EXPECT_FALSE(pads.read(0, unused));
}

// The system's XInput (Wine has one of its own): the first slot in use is
// the first that reads, and the slots before it read nothing.
TEST(XInputPad, TheFirstConnectedSlotIsTheFirstThatReads) {
    XInputPads pads;
    if (!pads.load(XInputPads::SystemLibraries)) GTEST_SKIP() << "this system has no XInput library";
    int32_t first = pads.firstConnected();
    XInputReading reading;
    for (int32_t slot = 0; slot < (first < 0 ? XInputPads::Slots : first); ++slot) {
        EXPECT_FALSE(pads.read(slot, reading)) << slot;
    }
    if (first >= 0) {
        EXPECT_TRUE(pads.read(first, reading));
    }
}

}  // namespace
