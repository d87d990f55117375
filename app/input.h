// Writing InputState: the virtual-key table that turns a key message into a
// KeyCode, the down flags with the mouse press latch, the controls that carry
// a value, and the clear on a change of window activation.
#pragma once
#include <cstdint>

#include "core/input_state.h"
#include "core/math.h"

constexpr int32_t VirtualKeyCount = 46;
// Keyboard KeyCodes are the 1-based positions in this table; the order is
// left, right, up, down, not the numeric order of those keys.
extern const uint32_t VirtualKeyTable[VirtualKeyCount];

// The first table position holding virtualKey, plus one; KeyNone when absent.
KeyCode keyCodeForVirtualKey(uint32_t virtualKey);

// Sets down[code]. Nothing happens when the flag already has that value; a
// mouse button going down latches mousePos into its mousePressPos.
void setKeyDown(int32_t code, bool isDown);

// Stores the value of a control that carries one and derives its down flag:
// the mouse buttons share mousePos, JoyZPlus/JoyZMinus take value.x, JoyPov
// takes value.x truncated.
void setControlValue(int32_t code, vec2 value);

// Clears every down flag, the mouse group and the joystick value group;
// joyPresent stays as it is.
void clearInputOnActivation();
