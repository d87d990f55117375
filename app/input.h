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
// takes value.x truncated. A mouse position isMousePosition refuses is
// ignored; a Z half or hat value that is negative or not a number reads 0.
void setControlValue(int32_t code, vec2 value);

// Values no device produces, handed over by a backend or a script. A stick
// component that is not a number in -1..1 reads as centred: the whole stick
// is (0, 0). A mouse position that is not a number a window message can
// carry (signed 16 bits) is ignored.
vec2 stickOrCentred(vec2 value);
bool isMousePosition(vec2 value);

// The player's mouse sensitivity and inverted pitch. Positions of mouse
// messages reach InputState in the player's units: client pixels times the
// sensitivity, y negated when the pitch is inverted. Only the camera's drag
// reads them, as differences, so its orbit follows the setting; the stick's
// up and down are turned round with the pitch. 1 and not inverted at start,
// which leaves positions exactly as the messages carry them.
void setMouseScale(float sensitivity, bool invertPitch);
vec2 mouseInPlayerUnits(vec2 clientPixels);
bool pitchInverted();

// Clears every down flag, the mouse group and the joystick value group;
// joyPresent stays as it is.
void clearInputOnActivation();
