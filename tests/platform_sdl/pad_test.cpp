// Pads through SDL's game controller layer, as virtual devices: what each
// control of the README's gamepad column gives the player, a pad at rest,
// unplugging and plugging back in mid-run, Start's pause, and a mapping from
// SDL_GAMECONTROLLERCONFIG.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/pause.h"
#include "core/input_state.h"
#include "entity/actor.h"
#include "player/player_actor.h"
#include "sdl_harness.h"

namespace {

// The range is lopsided by one, so AxisMin / 2 is -16384 while AxisMax / 2 is 16383. The
// expectations on stick values leave a small tolerance for that.
constexpr int16_t AxisMin = -32768, AxisMax = 32767;

// Turns the shared InputState into the player's control bits. It polls nothing itself, so a test
// has to call pollTheJoystick() after moving a control and before reading this.
int32_t playerBits() { return controlBits(InputState, 100); }

// Walks the codes from JoyButton1 to JoyPov inclusive, so it relies on the joystick's codes lying
// together in InputState.down with JoyPov as the last one looked at.
bool anyJoystickFlag() {
    for (int code = JoyButton1; code <= JoyPov; ++code)
        if (InputState.down[code]) return true;
    return false;
}

// SDL and the window are started once for the suite, while each test gets a freshly attached pad.
// InputState and the pause are globals, so SetUp resets both before the device arrives.
class Pad : public ::testing::Test {
protected:
    // openWindow is not tried when startSdl fails. The outcome is kept in started, which SetUp
    // asserts, so a failed start shows up as a failure of each test rather than as odd input.
    static void SetUpTestSuite() { started = startSdl() && openWindow(320, 240); }
    static void TearDownTestSuite() {
        closeWindow();
        stopSdl();
    }
    void SetUp() override {
        ASSERT_TRUE(started);
        resetInputState();
        resetGamePause();
        ASSERT_TRUE(attachPad());
        pumpEvents();  // the device-added event probes it
        ASSERT_TRUE(InputState.joyPresent);
    }
    void TearDown() override {
        // The pump after detaching lets the removal be handled here. Left in the queue, it would
        // be dispatched during the next test's SetUp, after that test's own pad was attached.
        detachJoystick();
        pumpEvents();
        resetGamePause();
    }
    static bool started;
};

bool Pad::started = false;

// Polls three times, so a flag that only appears once a previous poll exists to compare with would
// show as well.
TEST_F(Pad, AtRestGivesNoInput) {
    // Its triggers rest at one end of their axes, as most pads' do on Linux.
    for (int turn = 0; turn < 3; ++turn) pollTheJoystick();
    EXPECT_FALSE(anyJoystickFlag());
    EXPECT_EQ(InputState.stickLeft.x, 0.0f);
    EXPECT_EQ(InputState.stickLeft.y, 0.0f);
    EXPECT_EQ(InputState.pov, 0);
    EXPECT_EQ(playerBits(), 0);
}

TEST_F(Pad, TheLeftStickAndTheDpadGiveTheDirections) {
    // The pov counts clockwise in eighths from forward as 1, with 0 for centred: right is 3, back
    // 5, left 7. The back left row sets the stick to (-24384, 24383), about three quarters along
    // both axes, and expects 6. At -12000, a little over a third of the way, the stick gives no
    // direction. In the last row the stick is fully left, yet only the d-pad's forward counts: the
    // two are not merged into forward left.
    struct Case {
        const char* name;
        int16_t x, y;  // left stick
        int dpad[2];   // d-pad buttons held (-1: none)
        int32_t pov;
        int32_t bits;
    } cases[] = {
        {"stick forward", 0, AxisMin, {-1, -1}, 1, InputForward},
        {"stick right", AxisMax, 0, {-1, -1}, 3, InputRight},
        {"stick back", 0, AxisMax, {-1, -1}, 5, InputBack},
        {"stick back left", AxisMin / 2 - 8000, AxisMax / 2 + 8000, {-1, -1}, 6, InputBack | InputLeft},
        {"stick a little forward", 0, -12000, {-1, -1}, 0, 0},
        {"d-pad forward", 0, 0, {PadDpadUp, -1}, 1, InputForward},
        {"d-pad left", 0, 0, {PadDpadLeft, -1}, 7, InputLeft},
        {"d-pad back right", 0, 0, {PadDpadDown, PadDpadRight}, 4, InputBack | InputRight},
        {"d-pad over the stick", AxisMin, 0, {PadDpadUp, -1}, 1, InputForward},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both axes are written for each case, so the stick needs no reset at the end of the loop.
        // The d-pad buttons do, since a case only presses its own.
        setJoystickAxis(PadLeftX, c.x);
        setJoystickAxis(PadLeftY, c.y);
        for (int b : c.dpad)
            if (b >= 0) setJoystickButton(b, true);
        pollTheJoystick();
        EXPECT_EQ(InputState.pov, c.pov);
        EXPECT_EQ(InputState.down[JoyPov], c.pov != 0);
        EXPECT_EQ(playerBits(), c.bits);
        EXPECT_EQ(InputState.stickLeft.x, 0.0f) << "the left stick does not orbit the camera";
        for (int b : c.dpad)
            if (b >= 0) setJoystickButton(b, false);
    }
}

// The right stick lands in InputState.stickLeft, the vector that the left stick must leave at
// zero. Raw (1, -0.5) has length sqrt(1.25), about 1.118, so it is scaled to about (0.894,
// -0.447). It sets no pov and no player bits.
TEST_F(Pad, TheRightStickOrbitsTheCamera) {
    setJoystickAxis(PadRightX, AxisMax);
    setJoystickAxis(PadRightY, AxisMin / 2);
    pollTheJoystick();
    EXPECT_NEAR(InputState.stickLeft.x, 1.0f / std::sqrt(1.25f), 1e-3f);  // shortened to length 1
    EXPECT_NEAR(InputState.stickLeft.y, -0.5f / std::sqrt(1.25f), 1e-3f);
    EXPECT_EQ(InputState.pov, 0);
    EXPECT_EQ(playerBits(), 0);
}

TEST_F(Pad, EachButtonOfTheTableGivesItsControl) {
    // A trigger's axis runs from AxisMin at rest to AxisMax when fully pressed, so half way is
    // about 0, not half of AxisMax. Thus 20000 is some 80% in and counts, while -10000 (35%) and
    // -100 (just under 50%) do not. Shoulders and triggers share codes: both left ones give
    // JoyButton5, both right ones JoyButton1, the same as X.
    struct Case {
        const char* name;
        int button;         // -1: a trigger instead
        int trigger;        // PadLeftTrigger or PadRightTrigger
        int16_t position;   // of the trigger's axis
        int32_t joyButton;  // KeyNone: nothing
        int32_t bits;
    } cases[] = {
        {"A", PadA, 0, 0, JoyButton3, InputJump},
        {"B", PadB, 0, 0, JoyButton2, InputForward | InputBack},
        {"X", PadX, 0, 0, JoyButton1, InputAction},
        {"Y", PadY, 0, 0, JoyButton4, InputSecondary},
        {"left shoulder", PadLeftShoulder, 0, 0, JoyButton5, InputWalk},
        {"right shoulder", PadRightShoulder, 0, 0, JoyButton1, InputAction},
        {"left trigger past half way", -1, PadLeftTrigger, 20000, JoyButton5, InputWalk},
        {"right trigger past half way", -1, PadRightTrigger, AxisMax, JoyButton1, InputAction},
        {"left trigger a third in", -1, PadLeftTrigger, -10000, KeyNone, 0},
        {"right trigger just short of half way", -1, PadRightTrigger, -100, KeyNone, 0},
        {"Back", PadBack, 0, 0, KeyNone, 0},
        {"Guide", PadGuide, 0, 0, KeyNone, 0},
        {"left stick click", PadLeftStickClick, 0, 0, KeyNone, 0},
        {"right stick click", PadRightStickClick, 0, 0, KeyNone, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.button >= 0)
            setJoystickButton(c.button, true);
        else
            setJoystickAxis(c.trigger, c.position);
        pollTheJoystick();
        // Compares the whole range of flags, so a control that raised a second code beside its own
        // would fail. For a KeyNone row each flag is expected to be up.
        for (int code = JoyButton1; code <= JoyPov; ++code)
            EXPECT_EQ(InputState.down[code], code == c.joyButton) << code;
        EXPECT_EQ(playerBits(), c.bits);

        // The control is let go and polled before the next row, so a flag seen there cannot be
        // left over from this one. A trigger goes back to AxisMin, its rest; 0 would leave it half
        // pressed.
        if (c.button >= 0)
            setJoystickButton(c.button, false);
        else
            setJoystickAxis(c.trigger, AxisMin);
        pollTheJoystick();
        EXPECT_FALSE(anyJoystickFlag());
    }
    // Start is left out of the table because it acts on the pause, and none of the controls in the
    // table may touch that.
    EXPECT_FALSE(gamePaused());
}

TEST_F(Pad, StartPausesAndAgainResumes) {
    setJoystickButton(PadStart, true);
    pollTheJoystick();
    EXPECT_TRUE(gamePaused());
    pollTheJoystick();  // still held: no second press
    EXPECT_TRUE(gamePaused());
    // Letting go must leave the pause as it is. It also arms the next press: the toggle follows
    // the change from up to down, not the held state.
    setJoystickButton(PadStart, false);
    pollTheJoystick();
    EXPECT_TRUE(gamePaused());
    setJoystickButton(PadStart, true);
    pollTheJoystick();
    EXPECT_FALSE(gamePaused());
    EXPECT_EQ(playerBits(), 0) << "Start is no control of the player";
}

TEST_F(Pad, UnpluggedAndPluggedBackInMidRun) {
    // The pad is pulled out with A and the stick still held, and no release is sent for either.
    // The assertion on the bits makes sure there is something for the unplugging to clear.
    setJoystickButton(PadA, true);
    setJoystickAxis(PadLeftY, AxisMin);
    pollTheJoystick();
    ASSERT_EQ(playerBits(), InputForward | InputJump);

    detachJoystick();
    pumpEvents();  // the device-removed event probes again
    pollTheJoystick();
    EXPECT_FALSE(InputState.joyPresent);
    EXPECT_FALSE(anyJoystickFlag());
    EXPECT_EQ(playerBits(), 0);

    ASSERT_TRUE(attachPad());
    pumpEvents();
    EXPECT_TRUE(InputState.joyPresent);
    pollTheJoystick();
    EXPECT_EQ(playerBits(), 0) << "the new device starts at rest";
    // Uses other controls than before the unplugging, so the bits can only come from the new
    // device being read.
    setJoystickButton(PadX, true);
    setJoystickAxis(PadLeftX, AxisMax);
    pollTheJoystick();
    EXPECT_EQ(playerBits(), InputRight | InputAction);
}

// Runs outside the fixture because it needs its own SDL: the mapping has to be in the environment
// when the controller layer starts. The device is attached twice, first to learn its GUID, then
// with a mapping written for that GUID.
TEST(PadConfig, AMappingFromTheEnvironmentMakesAJoystickAPad) {
    ASSERT_TRUE(startSdl());
    ASSERT_TRUE(openWindow(320, 240));
    resetInputState();
    // Read raw, the device is unknown: its buttons are the joystick's own.
    ASSERT_TRUE(attachJoystick(6, 10, 1));
    ASSERT_FALSE(attachedIsPad());
    std::string guid = joystickGuid();
    detachJoystick();
    pumpEvents();

    // A pad whose face buttons come in the other order, its triggers on axes 2 and 5.
    std::string mapping = guid +
                          ",Kestrune test pad,a:b3,b:b2,x:b1,y:b0,start:b9,leftshoulder:b4,"
                          "rightshoulder:b5,lefttrigger:a2,righttrigger:a5,leftx:a0,lefty:a1,"
                          "rightx:a3,righty:a4,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,";
    // SDL reads this variable when its game controller subsystem initialises, so setting it has no
    // effect until the joysticks are restarted.
    setenv("SDL_GAMECONTROLLERCONFIG", mapping.c_str(), 1);
    ASSERT_TRUE(restartJoysticks());
    ASSERT_TRUE(attachJoystick(6, 10, 1));
    ASSERT_TRUE(attachedIsPad()) << "the mapping makes it a game controller";
    // Puts the triggers at their rest before the pump that probes the device. At 0 the mapping
    // would read them as half pressed.
    setJoystickAxis(2, AxisMin);
    setJoystickAxis(5, AxisMin);
    pumpEvents();
    ASSERT_TRUE(InputState.joyPresent);

    setJoystickButton(3, true);  // its A
    setJoystickHat(HatUp);
    pollTheJoystick();
    EXPECT_EQ(playerBits(), InputForward | InputJump);
    setJoystickButton(3, false);
    // Read raw, button 0 would be JoyButton1, which the pad table ties to InputAction. Getting
    // InputSecondary instead shows that y:b0 from the mapping is in force.
    setJoystickButton(0, true);  // its Y
    setJoystickHat(HatCentred);
    pollTheJoystick();
    EXPECT_EQ(playerBits(), InputSecondary);

    detachJoystick();
    pumpEvents();
    // The variable belongs to the whole process, so it is removed before another SDL start could
    // pick the mapping up.
    unsetenv("SDL_GAMECONTROLLERCONFIG");
    closeWindow();
    stopSdl();
}

}  // namespace
