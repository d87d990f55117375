/*
 * Defines the table of controls and answers questions about its rows. The table is constant:
 * defaultBindings copies its keys and pads into lists that can change, while flags, commands and
 * joystick buttons are read from the row itself by the same index. Settings name a row by its
 * first column, which controlForName turns into that index.
 */
#include "app/controls.h"

#include <cstring>

#include "app/gamepad.h"

namespace {

// Each value is one bit, button n at bit n - 1, so joyButtonsOfPad can join several rows with a
// bitwise or: jump (1 << 2 = 4) and turn_around (1 << 1 = 2) held together give 6.
constexpr uint32_t JoyAction = 1u << 0;      // button 1
constexpr uint32_t JoyTurnAround = 1u << 1;  // button 2
constexpr uint32_t JoyJump = 1u << 2;        // button 3
constexpr uint32_t JoySecondary = 1u << 3;   // button 4
constexpr uint32_t JoyWalk = 1u << 4;        // button 5

// Places not named become 0, which the readers skip: keys('W') gives {'W', 0, 0}.
constexpr std::array<uint32_t, MaxBound> keys(uint32_t a, uint32_t b = 0) { return {a, b, 0}; }
constexpr std::array<uint32_t, MaxBound> NoKeys = {0, 0, 0};
// The defaults must be NoPad and not 0: readers leave out only NoPad, so a 0 would count as a pad
// control. pads() is the empty list, {-1, -1, -1}.
constexpr std::array<int32_t, MaxBound> pads(int32_t a = NoPad, int32_t b = NoPad, int32_t c = NoPad) {
    return {a, b, c};
}

}  // namespace

// The order is the README's. The player reads the flags of W, S, A, D,
// Space, Shift, E and Q and the joystick buttons, the loop reads R; the other
// rows run commands.
const Control Controls[] = {
    {"forward",
     "run forward (with walk held: walk); at the water's surface swim forward, under water pitch down", KeyW,
     CommandNone, keys('W'), nullptr, nullptr, nullptr, pads(), 0, "d-pad or left stick up", "hat up"},
    {"back", "step back; at the surface swim back, under water pitch up", KeyS, CommandNone, keys('S'),
     nullptr, nullptr, nullptr, pads(), 0, "d-pad or left stick down", "hat down"},
    {"left", "turn left (with walk held: step sideways, at the surface too)", KeyA, CommandNone, keys('A'),
     nullptr, nullptr, nullptr, pads(), 0, "d-pad or left stick left", "hat left"},
    {"right", "turn right (with walk held: step sideways, at the surface too)", KeyD, CommandNone, keys('D'),
     nullptr, nullptr, nullptr, pads(), 0, "d-pad or left stick right", "hat right"},
    {"turn_around", "turn around", KeyNone, CommandNone, NoKeys, "forward and back together", nullptr,
     nullptr, pads(GamepadB), JoyTurnAround, nullptr, "button 2"},
    {"jump", "jump (hold a direction to jump that way); under water swim; at the surface, with forward: dive",
     KeySpace, CommandNone, keys(' '), nullptr, nullptr, nullptr, pads(GamepadA), JoyJump, nullptr,
     "button 3"},
    {"walk", "walk: careful steps that do not fall off edges", KeyShift, CommandNone, keys(0x10), nullptr,
     nullptr, nullptr, pads(GamepadLeftShoulder, GamepadLeftTrigger), JoyWalk, nullptr, "button 5"},
    {"action",
     "action: grab ledges, pick up, pull switches, use keys; at the surface, with forward: climb out", KeyE,
     CommandNone, keys('E'), nullptr, nullptr, "left button",
     pads(GamepadX, GamepadRightShoulder, GamepadRightTrigger), JoyAction, nullptr, "button 1"},
    {"secondary", "secondary (no move uses it yet)", KeyQ, CommandNone, keys('Q'), nullptr, nullptr,
     "right button", pads(GamepadY), JoySecondary, nullptr, "button 4"},
    {nullptr, "orbit the camera (let go, it drifts back behind the player as the player moves)", KeyNone,
     CommandNone, NoKeys, "", nullptr, "right button + drag", pads(), 0, "right stick", "stick"},
    {nullptr, "step sideways", KeyNone, CommandNone, NoKeys, "", nullptr, nullptr, pads(), 0, "", "Z axis"},
    {"menu", "the pause menu: the world and its sound stop, the picture stays; again (or Resume) plays on",
     KeyNone, CommandMenu, keys(0x1B), nullptr, nullptr, nullptr, pads(GamepadStart), 0, nullptr, nullptr},
    {"restart", "restart the level from its start", KeyNone, CommandRestart, keys(0x71), nullptr, nullptr,
     nullptr, pads(), 0, "Start, then Restart", nullptr},
    {"quick_save",
     "quick save: the whole game as it stands, into the player's data folder; the game says where", KeyNone,
     CommandQuickSave, keys(0x74), nullptr, nullptr, nullptr, pads(), 0, "Start, then Quick save", nullptr},
    {"quick_load",
     "quick load: back to the last quick save; a bad one is refused in one line and the game goes on",
     KeyNone, CommandQuickLoad, keys(0x78), nullptr, nullptr, nullptr, pads(), 0, "Start, then Quick load",
     nullptr},
    {"replay",
     "start recording a replay; again, stop and keep it as replay-NNNN.kreplay in the player's data folder",
     KeyNone, CommandReplay, keys(0x77), nullptr, nullptr, nullptr, pads(), 0, nullptr, nullptr},
    {"screenshot", "screenshot into the pictures folder (kestrune-0000.png, ...); the game says where",
     KeyNone, CommandScreenshot, keys(0x7B), nullptr, nullptr, nullptr, pads(), 0, nullptr, nullptr},
    {"slow_motion", "the world runs at one eighth of its speed", KeyR, CommandNone, keys('R'), nullptr,
     "(hold)", nullptr, pads(), 0, nullptr, nullptr},
    {nullptr, "borderless full screen and back", KeyNone, CommandNone, NoKeys, "Alt+Enter", nullptr, nullptr,
     pads(), 0, nullptr, nullptr},
};

// Taken from the array itself, so a new row is counted at once. This has to be done here, where
// the array's size is known; the header declares Controls without one.
const int32_t ControlCount = static_cast<int32_t>(sizeof Controls / sizeof Controls[0]);

int32_t controlForName(const char* name) {
    // The match is exact, case included. Rows with a null name are passed over, since strcmp must
    // not be given null. The result also indexes the lists of bindings, so test for -1 first, as
    // firstKeyLabel does.
    for (int32_t i = 0; i < ControlCount; ++i)
        if (Controls[i].name && std::strcmp(Controls[i].name, name) == 0) return i;
    return -1;
}

// Tests the pointer, not the text, so a keyText of "" also rules a row out. turn_around has a
// keyText and takes no key, though padsBindable accepts it.
bool keysBindable(const Control& control) { return control.name && !control.keyText; }

bool padsBindable(const Control& control) {
    // A bindable pad control either presses joystick buttons or opens the menu. forward is refused
    // for its padText; replay has none, but its joyButtons are 0 and its command is not
    // CommandMenu.
    return control.name && !control.padText && (control.joyButtons != 0 || control.command == CommandMenu);
}
