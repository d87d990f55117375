/*
 * Follows a scripted device's raw readings through axis scaling, the dead zone and the hat's
 * sectors into the global InputState. A probe marks the device present, and only then does a poll
 * read it; a failed read or probe clears the joystick's part of the state and leaves keys and
 * mouse alone. Because InputState outlives a test, those that look at it begin with
 * resetInputState, which the fixture does before its own probe. The helpers for scaling, the dead
 * zone and value checks are also called directly, with inputs that a device reading could not
 * express.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/input.h"
#include "app/joystick.h"
#include "tests/app/scripted_joystick.h"

namespace {

// The raw position that scales to exactly `a` on a 0..range axis.
uint32_t rawFor(float a, uint32_t range = 65535) {
    // Rounding to a whole step makes this the inverse of the scaling only to within half a step:
    // 0.5 becomes 49151, which scales back to about 0.49999. Tests that use it therefore compare
    // with a tolerance.
    return static_cast<uint32_t>(std::lround((a + 1.0f) / 2.0f * static_cast<float>(range)));
}

constexpr uint32_t AllCaps = JoyCapsHasZ | JoyCapsHasR | JoyCapsHasU | JoyCapsHasPov;

class Joystick : public ::testing::Test {
protected:
    void SetUp() override {
        resetInputState();
        device.caps.flags = AllCaps;
        // 32768 is half a step above the true middle of 0 to 65535 and scales to about 0.000015,
        // well inside the dead zone, so the sticks rest at zero.
        device.reading.x = device.reading.y = device.reading.z = device.reading.r = device.reading.u = 32768;
        // Without this probe joyPresent stays false and the polls in the tests would read nothing.
        probeJoystick(device);
    }
    ScriptedJoystick device;
};

// The cut goes by the stick's length, not by each axis, and what passes is not rescaled: 0.3 stays
// 0.3. A corner of (1, 1) has length 1.414 and is brought back to length 1, hence 0.7071 on both
// axes.
TEST(DeadZone, CutsTheCentreAndClampsTheCorners) {
    struct Case {
        float x, y, wantX, wantY;
    } cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f},
        {0.29f, 0.0f, 0.0f, 0.0f},
        {0.0f, -0.29f, 0.0f, 0.0f},
        {0.3f, 0.0f, 0.3f, 0.0f},  // the edge counts
        {0.3f, 0.4f, 0.3f, 0.4f},  // length 0.5: unchanged
        {-0.5f, 0.0f, -0.5f, 0.0f},
        {1.0f, 0.0f, 1.0f, 0.0f},
        {1.0f, 1.0f, 0.70710677f, 0.70710677f},
        {-1.0f, 1.0f, -0.70710677f, 0.70710677f},
    };
    for (const auto& c : cases) {
        vec2 got = applyDeadZone(c.x, c.y);
        EXPECT_NEAR(got.x, c.wantX, 1e-6f) << c.x << "," << c.y;
        EXPECT_NEAR(got.y, c.wantY, 1e-6f) << c.x << "," << c.y;
    }
}

// Values no device gives, as a backend or the runner's script could hand
// them over: the stick reads centred, the mouse keeps where it was, a Z half
// or the hat reads released.
TEST(InputValues, ThoseThatAreNotNumbersInRangeReadCentredOrAreIgnored) {
    const float nan = std::nanf(""), inf = INFINITY;
    for (vec2 v : {vec2{nan, 0}, vec2{0, nan}, vec2{inf, 0}, vec2{-inf, -inf}}) {
        vec2 d = applyDeadZone(v.x, v.y);
        EXPECT_EQ(d.x, 0.0f);
        EXPECT_EQ(d.y, 0.0f);
    }
    // One bad axis centres the whole stick, and 1.5 or -1.01 is refused rather than clamped.
    // Exactly 1 is still in range, as the check after the loop shows.
    for (vec2 v : {vec2{nan, nan}, vec2{1.5f, 0}, vec2{0, -1.01f}, vec2{inf, 0}}) {
        vec2 s = stickOrCentred(v);
        EXPECT_EQ(s.x, 0.0f);
        EXPECT_EQ(s.y, 0.0f);
    }
    EXPECT_EQ(stickOrCentred({1.0f, -0.5f}).y, -0.5f);

    resetInputState();
    // A starting point away from zero tells an ignored value from one that resets the mouse.
    setControlValue(MouseRight, {640, 360});
    // A pair is taken or dropped whole: if {nan, 5} let its good half through, y would read 5
    // instead of 360. Finite values as far out as 1e9 and -40000 are dropped too.
    for (vec2 v : {vec2{nan, 5}, vec2{5, inf}, vec2{1e9f, 0}, vec2{0, -40000}}) setControlValue(MouseLeft, v);
    EXPECT_EQ(InputState.mousePos.x, 640.0f);
    EXPECT_EQ(InputState.mousePos.y, 360.0f);
    for (int32_t code : {JoyZPlus, JoyZMinus, JoyPov}) {
        for (float v : {nan, -inf, -1.0f, inf}) {
            setControlValue(code, {v, 0});
            EXPECT_FALSE(InputState.down[code]) << code << " " << v;
        }
    }
    EXPECT_EQ(InputState.zPlus, 0.0f);
    EXPECT_EQ(InputState.pov, 0);
}

TEST(JoystickAxis, ScalesItsRangeOntoMinusOneToOne) {
    EXPECT_EQ(scaleJoystickAxis(0, 0, 65535), -1.0f);
    EXPECT_EQ(scaleJoystickAxis(65535, 0, 65535), 1.0f);
    EXPECT_EQ(scaleJoystickAxis(150, 100, 200), 0.0f);
    // (50 - 100) / 100 * 2 - 1 is -2. Subtracting as unsigned would wrap to a huge positive
    // number, and the result is not clamped at this stage.
    EXPECT_EQ(scaleJoystickAxis(50, 100, 200), -2.0f);  // below min: signed difference
    // An empty range reads centred instead of inf or NaN.
    EXPECT_EQ(scaleJoystickAxis(7, 5, 5), 0.0f);
}

TEST_F(Joystick, SticksZHatAndButtonsOfOneReading) {
    device.reading.x = rawFor(1.0f);
    device.reading.y = 32768;  // about 0
    device.reading.u = 0;      // right stick x = -1
    device.reading.r = 65535;  // right stick y = +1
    device.reading.z = rawFor(0.5f);
    device.reading.pov = 9000;
    // Bits 0, 9 and 10 are set; the loop at the end expects the first two as the first and tenth
    // button codes and nothing between them.
    device.reading.buttons = 0x1u | 0x200u | 0x400u;  // 1, 10 and an 11th that is ignored
    pollJoystick(device);

    EXPECT_NEAR(InputState.stickLeft.x, 1.0f, 1e-4f);
    EXPECT_NEAR(InputState.stickLeft.y, 0.0f, 1e-4f);
    // U feeds x and R feeds y. The raw ends give (-1, 1), which is longer than 1, so the dead
    // zone's corner clamp shortens both to 0.7071.
    EXPECT_NEAR(InputState.stickRight.x, -0.70710677f, 1e-6f);
    EXPECT_NEAR(InputState.stickRight.y, 0.70710677f, 1e-6f);
    EXPECT_NEAR(InputState.zPlus, 0.5f, 1e-4f);
    EXPECT_TRUE(InputState.down[JoyZPlus]);
    EXPECT_EQ(InputState.zMinus, 0.0f);
    EXPECT_FALSE(InputState.down[JoyZMinus]);
    // 9000 / 4500 is 2, plus 1 gives sector 3; zero is kept for a centred hat.
    EXPECT_EQ(InputState.pov, 3);
    EXPECT_TRUE(InputState.down[JoyPov]);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(InputState.down[JoyButton1 + i], i == 0 || i == 9) << i;
}

TEST_F(Joystick, ZNeedsMoreThanOneHundredthEitherWay) {
    struct Case {
        float z, plus, minus;
    } cases[] = {
        {0.01f, 0.0f, 0.0f},  // both comparisons are strict
        {-0.01f, 0.0f, 0.0f},
        {0.5f, 0.5f, 0.0f},
        {-0.25f, 0.0f, 0.25f},
        {0.0f, 0.0f, 0.0f},
        {0.0100001f, 0.0100001f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        // Called directly because one raw step of a 16-bit axis is about 0.00003, too coarse to
        // tell 0.0100001 from 0.01. The rows run on the same state, so -0.25 after 0.5 also shows
        // that the opposite half is cleared.
        setJoystickZ(c.z);
        EXPECT_EQ(InputState.zPlus, c.plus);
        EXPECT_EQ(InputState.zMinus, c.minus);
        EXPECT_EQ(InputState.down[JoyZPlus], c.plus > 0.0f);
        EXPECT_EQ(InputState.down[JoyZMinus], c.minus > 0.0f);
    }

    // Through a reading: the full negative end of the axis.
    device.reading.z = 0;
    pollJoystick(device);
    EXPECT_EQ(InputState.zMinus, 1.0f);
    EXPECT_TRUE(InputState.down[JoyZMinus]);
    EXPECT_FALSE(InputState.down[JoyZPlus]);
}

TEST_F(Joystick, HatSectorsClockwiseFromForward) {
    struct Case {
        uint32_t pov;
        int32_t want;
    } cases[] = {
        {0xFFFF, 0}, {0, 1}, {4499, 1}, {4500, 2}, {9000, 3}, {18000, 5}, {27000, 7}, {31500, 8}, {35999, 8},
    };
    // The angle is divided by 4500 and cut down, not rounded: 4499 is still sector 1, and 35999
    // gives 7 + 1 = 8 instead of wrapping to 1.
    for (const auto& c : cases) {
        device.reading.pov = c.pov;
        pollJoystick(device);
        EXPECT_EQ(InputState.pov, c.want) << c.pov;
        EXPECT_EQ(InputState.down[JoyPov], c.want != 0) << c.pov;
    }
}

TEST_F(Joystick, MissingCapabilitiesKeepTheirValues) {
    device.reading.z = 65535;
    device.reading.pov = 18000;
    device.reading.u = 0;
    device.reading.r = 0;
    // A first poll with every capability leaves known values behind, so the second can show which
    // of them stay untouched.
    pollJoystick(device);
    vec2 right = InputState.stickRight;
    ASSERT_TRUE(InputState.down[JoyZPlus]);

    // The flags change without a new probe, and the next poll must already go by them.
    device.caps.flags = JoyCapsHasR;  // R without U is not a right stick
    device.reading.z = 32768;
    device.reading.pov = 0xFFFF;
    // Had these been read, the right stick would swing to the opposite corner from the one saved
    // above.
    device.reading.u = device.reading.r = 65535;
    pollJoystick(device);
    EXPECT_EQ(InputState.stickRight.x, right.x);
    EXPECT_EQ(InputState.stickRight.y, right.y);
    EXPECT_TRUE(InputState.down[JoyZPlus]);
    EXPECT_NEAR(InputState.zPlus, 1.0f, 1e-6f);
    EXPECT_EQ(InputState.pov, 5);
    EXPECT_TRUE(InputState.down[JoyPov]);
}

TEST_F(Joystick, UnpluggingClearsItsPartAndStopsPollingUntilAProbe) {
    device.reading.x = 65535;
    device.reading.z = 0;
    device.reading.pov = 0;
    device.reading.buttons = 0x3FF;
    pollJoystick(device);
    InputState.down[KeyW] = true;
    InputState.down[MouseLeft] = true;
    ASSERT_TRUE(InputState.down[JoyZMinus]);

    device.answers = false;
    // The failed read does the clearing itself, with no probe in between.
    pollJoystick(device);
    EXPECT_FALSE(InputState.joyPresent);
    for (int code = JoyButton1; code <= JoyPov; ++code) EXPECT_FALSE(InputState.down[code]) << code;
    EXPECT_EQ(InputState.stickLeft.x, 0.0f);
    EXPECT_EQ(InputState.zMinus, 0.0f);
    EXPECT_EQ(InputState.pov, 0);
    EXPECT_TRUE(InputState.down[KeyW]);  // the rest of the input stays
    EXPECT_TRUE(InputState.down[MouseLeft]);

    // Plugged back in: still not read until a probe says it is there.
    device.answers = true;
    int before = device.reads;
    pollJoystick(device);
    // The read counter shows that a poll leaves the device alone while joyPresent is false, even
    // though it would answer again.
    EXPECT_EQ(device.reads, before);
    EXPECT_EQ(InputState.stickLeft.x, 0.0f);
    probeJoystick(device);
    EXPECT_TRUE(InputState.joyPresent);
    pollJoystick(device);
    EXPECT_NEAR(InputState.stickLeft.x, 1.0f, 1e-6f);
}

TEST_F(Joystick, AProbeThatFindsItGoneClearsItsPart) {
    // Unplugged between two polls: the device-change message comes first.
    device.reading.buttons = 0x1;
    device.reading.pov = 0;
    pollJoystick(device);
    ASSERT_TRUE(InputState.down[JoyButton1]);
    device.answers = false;
    // No poll runs between the loss and this probe, so the probe has to release the held button
    // and the hat by itself.
    probeJoystick(device);
    EXPECT_FALSE(InputState.joyPresent);
    EXPECT_FALSE(InputState.down[JoyButton1]);
    EXPECT_FALSE(InputState.down[JoyPov]);
    EXPECT_EQ(InputState.pov, 0);
}

TEST(JoystickProbe, AbsentDeviceIsNeverPolled) {
    resetInputState();
    ScriptedJoystick device;
    device.answers = false;
    probeJoystick(device);
    EXPECT_FALSE(InputState.joyPresent);
    pollJoystick(device);
    // The one read is the probe's own; the poll after it adds none.
    EXPECT_EQ(device.reads, 1);
}

}  // namespace
