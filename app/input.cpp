/*
 * Turns key codes and control values into changes of InputState. Joystick values are stored first
 * and their held flags derived through setKeyDown, which also records mouse presses at the moment
 * a button goes down.
 */
#include "app/input.h"

const uint32_t VirtualKeyTable[VirtualKeyCount] = {
    0x25, 0x27, 0x26, 0x28, 0x20, 0x0D, 0x1B, 0x10, 0x11, 0x12,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39,
    0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D,
    0x4E, 0x4F, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A,
};

KeyCode keyCodeForVirtualKey(uint32_t virtualKey) {
    // The index plus one is the KeyCode: 0x26 stands at index 2 and gives 3.
    for (int32_t i = 0; i < VirtualKeyCount; ++i)
        if (VirtualKeyTable[i] == virtualKey) return static_cast<KeyCode>(i + 1);
    return KeyNone;
}

namespace {

bool isMouseButton(int32_t code) { return code >= MouseLeft && code <= MouseMiddle; }

}  // namespace

void setKeyDown(int32_t code, bool isDown) {
    if (code < 0 || code >= KeyCodeCount) return;
    // Repeated down messages end here, so a held mouse button keeps its first press position and
    // counts once.
    if (InputState.down[code] == isDown) return;
    if (isDown && isMouseButton(code)) {
        InputState.mousePressPos[code - MouseLeft] = InputState.mousePos;
        ++InputState.mousePressCount[code - MouseLeft];
    }
    InputState.down[code] = isDown;
}

void setControlValue(int32_t code, vec2 value) {
    switch (code) {
    // The three buttons share one position; their down flags are not touched here.
    case MouseLeft:
    case MouseRight:
    case MouseMiddle:
        InputState.mousePos = value;
        break;
    case JoyZPlus:
        InputState.zPlus = value.x;
        setKeyDown(JoyZPlus, value.x > 0.0f);
        break;
    case JoyZMinus:
        InputState.zMinus = value.x;
        setKeyDown(JoyZMinus, value.x > 0.0f);
        break;
    case JoyPov:
        InputState.pov = static_cast<int32_t>(value.x);
        setKeyDown(JoyPov, value.x > 0.0f);
        break;
    default:
        break;
    }
}

void clearInputOnActivation() {
    InputStateData kept = InputState;
    InputState = InputStateData{};
    InputState.joyPresent = kept.joyPresent;
    // The press counts survive the reset, so a reader comparing them with an earlier count does
    // not see them fall back to zero.
    for (int i = 0; i < 3; ++i) InputState.mousePressCount[i] = kept.mousePressCount[i];
}
