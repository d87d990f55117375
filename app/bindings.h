// The keys and pad controls the player has bound to each row of the table
// of controls (app/controls.h), and what a key or pad reads as through them.
// With the table's defaults every key reads exactly as the virtual-key table
// gives it, so a game without settings plays as it always has.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/controls.h"
#include "app/gamepad.h"

struct Binding {
    std::vector<uint32_t> keys;  // virtual-key codes
    std::vector<int32_t> pads;   // GamepadControl values
};

// One per row of Controls, in its order.
std::vector<Binding>& currentBindings();
std::vector<Binding> defaultBindings();
void resetBindings();

// The flag a key sets: the row's flag for a key bound to a row that has one;
// KeyNone for a key whose own flag is a row's and which that row no longer
// binds (so W does not run forward once forward is on another key);
// otherwise the virtual-key table's code.
KeyCode keyCodeForKey(uint32_t virtualKey);

// The command of the row the key is bound to, CommandNone when none.
GameCommand commandForKey(uint32_t virtualKey);

// The first key bound to the named row as the player reads it ("F5"), for
// the lines that name a key; fallback when the row binds none.
std::string firstKeyLabel(const char* control, const char* fallback);

// Whether a key is bound to any row; whether a pad control is bound to row.
bool keyBound(uint32_t virtualKey);
bool padControlBound(int32_t row, GamepadControl control);

// The joystick buttons the pad's held controls press through the bindings.
uint32_t joyButtonsOfPad(const GamepadState& pad);

// Binds key (or pad control) to row alone, taking it from any other row
// first, so one key never does two things. False when the row cannot bind
// keys (pads).
bool bindKey(int32_t row, uint32_t virtualKey);
bool bindPadControl(int32_t row, GamepadControl control);
