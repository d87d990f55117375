// The one global input state that every update reads, by KeyCode. The
// application shell (app/) is its only writer; the logic only reads it.
#pragma once
#include <cstdint>

#include "core/math.h"

// The codes in rows, as the table they are.
// clang-format off
enum KeyCode : int32_t {
    KeyNone = 0,
    KeyLeft, KeyRight, KeyUp, KeyDown, KeySpace, KeyEnter, KeyEscape, KeyShift, KeyCtrl, KeyAlt,
    Key0, Key1, Key2, Key3, Key4, Key5, Key6, Key7, Key8, Key9,
    KeyA, KeyB, KeyC, KeyD, KeyE, KeyF, KeyG, KeyH, KeyI, KeyJ, KeyK, KeyL, KeyM,
    KeyN, KeyO, KeyP, KeyQ, KeyR, KeyS, KeyT, KeyU, KeyV, KeyW, KeyX, KeyY, KeyZ,
    MouseLeft, MouseRight, MouseMiddle,
    Reserved1, Reserved2,
    JoyButton1, JoyButton2, JoyButton3, JoyButton4, JoyButton5,
    JoyButton6, JoyButton7, JoyButton8, JoyButton9, JoyButton10,
    JoyZPlus, JoyZMinus, JoyPov,
    KeyCodeCount
};
// clang-format on
static_assert(KeyR == 38 && KeyW == 43 && MouseLeft == 47 && JoyPov == 64 && KeyCodeCount == 65);

struct InputStateData {
    bool down[KeyCodeCount] = {};
    bool joyPresent = false;
    vec2 mousePos;
    vec2 mousePressPos[3];  // MouseLeft, MouseRight, MouseMiddle
    // Presses of each button so far; kept when the input is cleared, so a
    // reader can tell a new press from the one it has already seen.
    uint32_t mousePressCount[3] = {};
    vec2 stickLeft;
    vec2 stickRight;
    float zPlus = 0.0f;
    float zMinus = 0.0f;
    int32_t pov = 0;  // 0 centred, 1..8 clockwise from forward
};

extern InputStateData InputState;

void resetInputState();
