// Input outside the tables: keys the table does not know, window messages
// the handler does not take, joystick axes beyond their range, a joystick
// unplugged and plugged back in, focus lost while controls are held. Each
// may change only what the input tables say it changes; and a long stream
// of such input into a running World leaves the player inside its rooms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "app/input.h"
#include "app/joystick.h"
#include "app/menu.h"
#include "app/window_messages.h"
#include "core/frame_state.h"
#include "entity/world.h"
#include "player/player_actor.h"
#include "sound/mixer.h"
#include "tests/app/recording_platform.h"
#include "tests/app/scripted_joystick.h"
#include "tests/kit_fixture.h"
#include "tests/reliability/levels.h"

namespace {

// Goes into the caps flags so that the readings given for the optional axes and the hat are
// offered along with the rest.
constexpr uint32_t AllCaps = JoyCapsHasZ | JoyCapsHasR | JoyCapsHasU | JoyCapsHasPov;

// Compares bytes, not values: a NaN equals the same NaN, while 0.0 and -0.0 differ. A check
// against {} therefore asks for exact positive zeros.
bool sameVec(vec2 a, vec2 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Which parts of InputState differ between two snapshots.
struct Diff {
    // Codes whose down state differs, in ascending order because diff() scans from 0 up, so a test
    // can compare the whole list with a literal one.
    std::vector<int> keys;
    bool mouse = false, sticks = false, z = false, pov = false, present = false;
};

// Tells that a part changed, not in which direction: a press and a release give the same entry.
// Callers that care about the direction read InputState.down as well.
Diff diff(const InputStateData& a, const InputStateData& b) {
    Diff d;
    for (int k = 0; k < KeyCodeCount; ++k)
        if (a.down[k] != b.down[k]) d.keys.push_back(k);
    // The mouse counts as changed if its position or one of the three remembered press positions
    // moved, so a stray button message shows even when the pointer stays put.
    d.mouse = !sameVec(a.mousePos, b.mousePos);
    for (int i = 0; i < 3; ++i) d.mouse = d.mouse || !sameVec(a.mousePressPos[i], b.mousePressPos[i]);
    d.sticks = !sameVec(a.stickLeft, b.stickLeft) || !sameVec(a.stickRight, b.stickRight);
    d.z = a.zPlus != b.zPlus || a.zMinus != b.zMinus;
    d.pov = a.pov != b.pov;
    d.present = a.joyPresent != b.joyPresent;
    return d;
}

class OutsideInput : public ::testing::Test {
protected:
    void SetUp() override {
        resetInputState();
        resetFrameState();
        resetMenu();
        device.caps.flags = AllCaps;
    }
    WindowMessageResult send(uint32_t kind, uint64_t wParam = 0, uint32_t lParam = 0) {
        return handleWindowMessage(WindowMessage{kind, wParam, lParam}, platform);
    }
    RecordingPlatform platform;
    ScriptedJoystick device;
};

TEST_F(OutsideInput, KeysOutsideTheTableOnlyMoveKeyNone) {
    // Every virtual key and some wParam values no keyboard sends: each press
    // and release touches its own table code (KeyNone for the unknown ones)
    // and nothing else, and leaves the window alone.
    windowWidth = 1280;
    windowHeight = 720;
    std::vector<uint64_t> keys;
    for (uint64_t k = 0; k <= 0x1FF; ++k) keys.push_back(k);
    for (uint64_t k : {0x100000057ull, 0xFFFFFFFFull, 0xFFFFFFFF00000041ull, ~0ull}) keys.push_back(k);
    for (uint64_t k : keys) {
        SCOPED_TRACE(k);
        KeyCode code = k > 0xFFFFFFFFull ? KeyNone : keyCodeForVirtualKey(static_cast<uint32_t>(k));
        for (uint32_t kind : {WmKeyDown, WmSysKeyDown}) {
            if (kind == WmSysKeyDown && k == 0x0D) continue;  // Alt+Enter: the full-screen toggle
            InputStateData before = InputState;
            send(kind, k);
            Diff d = diff(before, InputState);
            ASSERT_EQ(d.keys, std::vector<int>{code});
            EXPECT_FALSE(d.mouse || d.sticks || d.z || d.pov || d.present);
            send(kind == WmKeyDown ? WmKeyUp : WmSysKeyUp, k);
            EXPECT_TRUE(diff(before, InputState).keys.empty());
            resetMenu();  // Esc opened it; the next key is the game's again
        }
    }
    EXPECT_TRUE(platform.calls.empty());
    EXPECT_EQ(windowWidth, 1280);
    EXPECT_EQ(windowHeight, 720);
}

TEST_F(OutsideInput, MessagesOutsideTheTableChangeNothing) {
    send(WmKeyDown, 0x57);
    send(WmMouseMove, 0, packWords(300, 200));
    InputStateData before = InputState;
    for (uint32_t kind : {0x0000u, 0x0001u, 0x000Fu, 0x0010u, 0x0020u, 0x0103u, 0x020Au, 0x020Bu, 0x0400u,
                          0xC000u, 0xFFFFFFFFu}) {
        for (uint64_t w : {0ull, 0x57ull, ~0ull})
            EXPECT_FALSE(send(kind, w, 0xFFFFFFFFu).handled) << std::hex << kind;
    }
    Diff d = diff(before, InputState);
    EXPECT_TRUE(d.keys.empty());
    EXPECT_FALSE(d.mouse || d.sticks || d.z || d.pov || d.present);
    EXPECT_TRUE(platform.calls.empty());
}

TEST_F(OutsideInput, AxesBeyondTheirRangeGiveBoundedSticksAndTouchOnlyTheJoystick) {
    struct Axis {
        uint32_t raw, min, max;
    } axes[] = {
        {0, 0, 0},          // an empty range
        {70000, 0, 65535},  // past the top
        {0, 100, 65535},    // below the bottom
        {0xFFFFFFFFu, 0, 65535},
        {5, 65535, 0},  // a range given upside down
        {0x80000000u, 0, 0xFFFFFFFFu},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0},
    };
    send(WmKeyDown, 0x41);  // A stays held throughout
    InputState.joyPresent = true;
    for (const Axis& a : axes)
        for (uint32_t pov : {0u, 35999u, 36000u, 65534u, 0xFFFFu, 0xFFFFFFFFu}) {
            SCOPED_TRACE(testing::Message() << a.raw << " in " << a.min << ".." << a.max << " pov " << pov);
            device.reading = {a.raw, a.raw, a.raw, a.raw, a.raw, pov, 0xFFFFFFFFu};
            device.caps = {a.min, a.max, a.min, a.max, a.min, a.max, a.min, a.max, a.min, a.max, AllCaps};
            InputStateData before = InputState;
            pollJoystick(device);
            for (vec2 s : {InputState.stickLeft, InputState.stickRight}) {
                ASSERT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
                EXPECT_LE(std::sqrt(s.x * s.x + s.y * s.y), 1.0f + 1e-6f);
            }
            ASSERT_TRUE(std::isfinite(InputState.zPlus) && std::isfinite(InputState.zMinus));
            EXPECT_GE(InputState.zPlus, 0.0f);
            EXPECT_GE(InputState.zMinus, 0.0f);
            EXPECT_FALSE(InputState.down[JoyZPlus] && InputState.down[JoyZMinus]);
            EXPECT_EQ(InputState.down[JoyPov], pov != JoyPovCentred);
            for (int k : diff(before, InputState).keys) EXPECT_GE(k, JoyButton1) << k;
            EXPECT_TRUE(InputState.down[KeyA]);
            EXPECT_TRUE(InputState.joyPresent);
        }
}

TEST_F(OutsideInput, UnpluggedJoystickClearsOnlyItsOwnPartUntilPluggedAndProbed) {
    send(WmKeyDown, 0x57);
    send(WmRButtonDown, 0, packWords(10, 20));
    probeJoystick(device);
    ASSERT_TRUE(InputState.joyPresent);
    // 0x3FF sets the ten lowest button bits, the last of them being JoyButton10; 9000 puts the hat
    // off centre.
    device.reading = {65535, 0, 65535, 65535, 0, 9000, 0x3FF};
    pollJoystick(device);
    // Makes sure there is something to clear; otherwise the checks after unplugging would pass on
    // controls that were never down.
    ASSERT_TRUE(InputState.down[JoyButton10] && InputState.down[JoyPov] && InputState.down[JoyZPlus]);
    InputStateData held = InputState;

    device.answers = false;  // pulled out
    pollJoystick(device);
    Diff d = diff(held, InputState);
    for (int k : d.keys) EXPECT_GE(k, JoyButton1);
    for (int k = JoyButton1; k <= JoyPov; ++k) EXPECT_FALSE(InputState.down[k]) << k;
    EXPECT_TRUE(sameVec(InputState.stickLeft, {}) && sameVec(InputState.stickRight, {}));
    EXPECT_EQ(InputState.zPlus, 0.0f);
    EXPECT_EQ(InputState.pov, 0);
    EXPECT_FALSE(d.mouse);
    EXPECT_TRUE(InputState.down[KeyW] && InputState.down[MouseRight]);

    device.answers = true;  // plugged back: nothing is read until a probe
    // The read count shows that the five polls leave the device alone, which the cleared buttons
    // by themselves would not prove.
    int reads = device.reads;
    for (int i = 0; i < 5; ++i) pollJoystick(device);
    EXPECT_EQ(device.reads, reads);
    EXPECT_FALSE(InputState.down[JoyButton1]);
    EXPECT_TRUE(send(WmDeviceChange).handled);
    // The handler only asks the platform for a probe, and the recording platform just notes the
    // request, so the joystick stays unread until the test probes it.
    EXPECT_EQ(platform.calls.back(), "probe");
    probeJoystick(device);  // what the platform does for that call
    pollJoystick(device);
    EXPECT_TRUE(InputState.down[JoyButton10] && InputState.down[JoyPov]);
}

TEST_F(OutsideInput, FocusLostWhileHeldClearsEverythingButPresence) {
    probeJoystick(device);
    device.reading = {65535, 32767, 65535, 0, 0, 18000, 0x1};
    pollJoystick(device);
    send(WmKeyDown, 0x57);
    send(WmSysKeyDown, 0x12);
    send(WmLButtonDown, 0, packWords(-5, 900));
    // The controls are pressed once, before the loop: the first message has to clear them and the
    // next two have to keep them clear, so gaining focus must not bring anything back.
    for (uint64_t state : {0ull, 1ull, 2ull}) {  // inactive, active, click-active
        send(WmActivate, state);
        for (int k = 0; k < KeyCodeCount; ++k) EXPECT_FALSE(InputState.down[k]) << k;
        EXPECT_TRUE(sameVec(InputState.mousePos, {}) && sameVec(InputState.stickLeft, {}));
        EXPECT_EQ(InputState.pov, 0);
        // Presence has to survive, since the poll after the loop reads the joystick without a new
        // probe.
        EXPECT_TRUE(InputState.joyPresent);
    }
    // Keys still held come back with their next repeat; the joystick with its next poll.
    send(WmKeyDown, 0x57);
    pollJoystick(device);
    EXPECT_TRUE(InputState.down[KeyW] && InputState.down[JoyButton1] && InputState.down[JoyPov]);
    EXPECT_FALSE(InputState.down[KeyAlt] || InputState.down[MouseLeft]);
}

// Random messages and joystick readings, most outside the tables, into a
// running World: the player stays in a room at a finite position.
TEST(OutsideInputInPlay, TenThousandStepsOfNoiseKeepThePlayerInARoom) {
    std::unique_ptr<World> w = loadLogicWorld(objectsLevel());
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->player);
    resetInputState();
    resetFrameState();
    RecordingPlatform platform;
    ScriptedJoystick device;
    probeJoystick(device);

    std::mt19937 random(7);
    auto u32 = [&] { return static_cast<uint32_t>(random()); };
    auto any = [&](uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(random); };
    const uint32_t kinds[] = {WmKeyDown,   WmKeyUp,       WmSysKeyDown, WmSysKeyUp,
                              WmMouseMove, WmRButtonDown, WmRButtonUp,  WmLButtonDblClk,
                              WmActivate,  WmChar,        0x0400u};
    for (int step = 0; step < 10000; ++step) {
        for (uint32_t m = any(4); m > 0; --m) {
            uint64_t key = any(4) == 0 ? (static_cast<uint64_t>(u32()) << 32 | u32()) : any(0x60);
            uint32_t kind = kinds[any(sizeof kinds / sizeof kinds[0])];
            if (kind == WmSysKeyDown && key == 0x0D) continue;
            handleWindowMessage({kind, key, u32()}, platform);
        }
        if (any(500) == 0) device.answers = !device.answers;
        if (any(300) == 0) probeJoystick(device);
        device.reading = {u32(), u32(), u32(), u32(), u32(), u32(), u32()};
        device.caps = {any(70000), any(70000), any(70000), any(70000), any(70000), any(70000),
                       any(70000), any(70000), any(70000), any(70000), any(32)};
        pollJoystick(device);

        frameStep = 1.0f / 30.0f;
        w->worldTime += frameStep;
        w->updateActors();
        const Item& item = w->level.items[static_cast<size_t>(w->player->itemIndex)];
        ASSERT_GE(item.room, 0) << "step " << step;
        ASSERT_LT(item.room, static_cast<int16_t>(w->level.rooms.size())) << "step " << step;
        vec3 p = w->player->position;
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "step " << step;
    }
    w.reset();
    freeChannels();
    resetInputState();
}

}  // namespace
