// The shared pad mapping: where the left stick's eight directions change,
// when a trigger counts as held, and what a pad at rest reads.
#include <gtest/gtest.h>

#include <cmath>

#include "app/gamepad.h"

namespace {

// Angles grow clockwise and forward is negative y: 90 degrees at length 1 gives x = 1 and y near
// 0, while 0 degrees gives y = -1.
vec2 stickAt(float degrees, float length) {
    float radians = degrees * 3.14159265f / 180.0f;
    return vec2{std::sin(radians) * length, -std::cos(radians) * length};  // 0 degrees is forward
}

// Each direction owns 45 degrees centred on itself, so the change falls at 22.5: 22 still reads 0
// and 23 reads 4500, in hundredths of a degree. 200 stays at 18000 because the next edge is 202.5.
// Lengths of 0.49 and 0.51 lie either side of the point where the stick starts to count.
TEST(Gamepad, TheLeftStickPointsTheNearestOfEightDirections) {
    struct Case {
        float degrees, length;
        uint32_t pov;
    } cases[] = {
        {0, 1, 0},
        {22, 1, 0},
        {23, 1, 4500},
        {90, 1, 9000},
        {180, 1, 18000},
        {-90, 1, 27000},
        {-22, 1, 0},
        {-23, 1, 31500},
        {200, 1, 18000},
        {225, 0.6f, 22500},
        {0, 0.49f, JoyPovCentred},
        {0, 0.51f, 0},
        {0, 0, JoyPovCentred},
    };
    for (const auto& c : cases) {
        GamepadState pad;
        pad.leftStick = stickAt(c.degrees, c.length);
        EXPECT_EQ(gamepadReading(pad).pov, c.pov) << c.degrees << " degrees, length " << c.length;
    }
}

TEST(Gamepad, OpposedDpadButtonsCancel) {
    GamepadState pad;
    pad.buttons[GamepadDpadUp] = pad.buttons[GamepadDpadDown] = true;
    EXPECT_EQ(gamepadReading(pad).pov, JoyPovCentred);
    // Up and down are still held, so only left remains and the hat reads 27000 rather than a
    // diagonal.
    pad.buttons[GamepadDpadLeft] = true;
    EXPECT_EQ(gamepadReading(pad).pov, 27000u);
}

TEST(Gamepad, ATriggerCountsOnlyPastHalfWay) {
    GamepadState pad;
    // 0.5 itself must read as released, which makes the comparison strict.
    for (float t : {0.0f, 0.25f, 0.5f}) {
        pad.leftTrigger = pad.rightTrigger = t;
        EXPECT_FALSE(gamepadHeld(pad, GamepadLeftTrigger)) << t;
        EXPECT_EQ(gamepadReading(pad).buttons, 0u) << t;
    }
    pad.leftTrigger = pad.rightTrigger = 0.51f;
    EXPECT_TRUE(gamepadHeld(pad, GamepadRightTrigger));
    EXPECT_EQ(gamepadReading(pad).buttons, 0x11u);  // walk and action
}

TEST(Gamepad, AtRestTheReadingIsCentredWithoutZ) {
    JoystickReading reading = gamepadReading(GamepadState{});
    EXPECT_EQ(reading.pov, JoyPovCentred);
    EXPECT_EQ(reading.buttons, 0u);
    EXPECT_EQ(reading.x, 32768u);
    EXPECT_EQ(reading.y, 32768u);
    // The whole flag word is compared, so a capability added beside the hat fails here as well.
    EXPECT_EQ(gamepadCaps().flags, JoyCapsHasPov) << "no Z: a pad never steps sideways on its own";
}

}  // namespace
