// The one table of controls: every key, mouse button, pad control and
// joystick control the game answers, what it does, and the name the
// settings file binds it by. The README's controls table, the manual's
// CONTROLS section, the Windows README.txt and `kestrune --help` are all made
// from it (app/controls_text.h), and a test holds the checked-in texts to it.
#pragma once
#include <array>
#include <cstdint>

#include "core/input_state.h"

// What a press does besides the control's down flag.
enum GameCommand : int32_t {
    CommandNone,
    CommandMenu,  // opens the pause menu; in it, closes it again
    CommandRestart,
    CommandQuickSave,
    CommandQuickLoad,
    CommandReplay,
    CommandScreenshot,
};

constexpr int32_t MaxBound = 3;  // keys or pad controls one row binds at most
constexpr int32_t NoPad = -1;    // ends a row's list of pad controls

struct Control {
    // The setting's name (key_NAME, pad_NAME); null for a row that cannot
    // be bound (the mouse's camera orbit, the joystick's Z axis, Alt+Enter).
    const char* name;
    const char* effect;
    // While a bound key is held, this flag is down: the flag the player and
    // the loop read (KeyW runs forward whichever key the player chose).
    // KeyNone for a row that runs a command instead.
    KeyCode code;
    GameCommand command;
    std::array<uint32_t, MaxBound> keys;  // default keys (virtual-key codes), 0 ends
    // The keyboard column when it is not made of the bound keys (the row's
    // keys cannot be bound then); a note after the keys ("(hold)").
    const char* keyText;
    const char* keyNote;
    const char* mouse;
    std::array<int32_t, MaxBound> pads;  // default pad controls (GamepadControl), NoPad ends
    // The joystick buttons (bits of the reading's mask) the row's pad
    // controls press; 0 when the row's pad controls press none.
    uint32_t joyButtons;
    const char* padText;  // the pad column when it is not made of the bound controls
    const char* joystick;
};

extern const Control Controls[];
extern const int32_t ControlCount;

// The row of a setting's name; -1 for none.
int32_t controlForName(const char* name);

// A row whose keys the player can choose (key_NAME), and one whose pad
// controls the player can choose (pad_NAME).
bool keysBindable(const Control& control);
bool padsBindable(const Control& control);
