/*
 * Checks how held keys, the joystick hat and the player's health become one set of input bits.
 * Each row marks its keys as down in a fresh input state, sets the hat and compares the whole
 * result, so a bit too many fails like a missing one. The rows also pin the order of the mapping:
 * some controls replace what earlier ones gave, others add to it, and health of zero or less
 * leaves only the death bit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/input_state.h"
#include "player/player_actor.h"

namespace {

struct ControlCase {
    const char* name;
    std::vector<KeyCode> keys;
    // 0 gives no direction; the rows use 1 for straight ahead, 2 for forward-right, 6 for
    // back-left and 8 for forward-left.
    int32_t pov;
    int32_t health;
    int32_t bits;
};

class ControlBits : public testing::TestWithParam<ControlCase> {};

TEST_P(ControlBits, FollowTheMappingInOrder) {
    const ControlCase& c = GetParam();
    InputStateData in;
    for (KeyCode k : c.keys) in.down[k] = true;
    in.pov = c.pov;
    EXPECT_EQ(controlBits(in, c.health), c.bits) << c.name;
}

const ControlCase ControlCases[] = {
    {"nothing", {}, 0, 100, 0},
    {"W", {KeyW}, 0, 100, InputForward},
    {"W and S together", {KeyW, KeyS}, 0, 100, InputForward | InputBack},
    {"A and D", {KeyA, KeyD}, 0, 100, InputLeft | InputRight},
    {"hat straight ahead", {}, 1, 100, InputForward},
    {"hat forward-right diagonal", {}, 2, 100, InputForward | InputRight},
    {"hat back-left diagonal", {}, 6, 100, InputBack | InputLeft},
    {"hat forward-left diagonal", {}, 8, 100, InputForward | InputLeft},
    {"button 2 replaces the directions", {KeyA, JoyButton2}, 0, 100, InputForward | InputBack},
    {"Z minus replaces everything before it", {KeyW, JoyZMinus}, 0, 100, InputWalk | InputRight},
    {"Z plus comes after Z minus and wins", {JoyZMinus, JoyZPlus}, 0, 100, InputWalk | InputLeft},
    {"jump and walk add to a replacing row",
     {JoyZPlus, KeySpace, KeyShift},
     0,
     100,
     InputWalk | InputLeft | InputJump},
    {"action from the mouse", {MouseLeft}, 0, 100, InputAction},
    {"action and secondary from buttons", {JoyButton1, JoyButton4}, 0, 100, InputAction | InputSecondary},
    {"jump and walk from buttons", {JoyButton3, JoyButton5}, 0, 100, InputJump | InputWalk},
    {"everything, but no health left", {KeyW, KeySpace, KeyE, MouseRight}, 3, 0, InputDeath},
    {"negative health", {}, 0, -5, InputDeath},
};

INSTANTIATE_TEST_SUITE_P(Table, ControlBits, testing::ValuesIn(ControlCases));

}  // namespace
