/*
 * Turns key codes, mouse positions and joystick values into the shared InputState. setControlValue
 * stores a value, and for the Z halves and the hat it hands the derived down flag to setKeyDown,
 * which writes only on a change. Sensitivity and pitch are applied by mouseInPlayerUnits alone, so
 * a position has to pass through it before it is stored.
 */
#include "app/input.h"

#include <cmath>

const uint32_t VirtualKeyTable[VirtualKeyCount] = {
    0x25, 0x27, 0x26, 0x28, 0x20, 0x0D, 0x1B, 0x10, 0x11, 0x12, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35,
    0x36, 0x37, 0x38, 0x39, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C,
    0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A,
};

KeyCode keyCodeForVirtualKey(uint32_t virtualKey) {
    // Index i gives code i + 1: 0x0D stands at index 5 and yields 6. Reordering the table
    // therefore changes what each code means.
    for (int32_t i = 0; i < VirtualKeyCount; ++i)
        if (VirtualKeyTable[i] == virtualKey) return static_cast<KeyCode>(i + 1);
    return KeyNone;
}

namespace {

bool isMouseButton(int32_t code) { return code >= MouseLeft && code <= MouseMiddle; }

bool isWithin(float v, float low, float high) { return std::isfinite(v) && v >= low && v <= high; }

// A value a joystick reading cannot give reads as released.
float valueOr0(float v, float high) { return isWithin(v, 0.0f, high) ? v : 0.0f; }

// A Z half is a magnitude, the hat at most 0xFFFFFFFF / 4500 + 1 (sectors
// past the eighth come from positions past 35999, which a device may send).
constexpr float MaxZ = 3.4e38f;
constexpr float MaxHat = 954438.0f;

float mouseSensitivity = 1.0f;
bool invertedPitch = false;

}  // namespace

void setMouseScale(float sensitivity, bool invertPitch) {
    mouseSensitivity = sensitivity;
    invertedPitch = invertPitch;
}

vec2 mouseInPlayerUnits(vec2 clientPixels) {
    // With sensitivity 2 and inverted pitch, (10, 5) becomes (20, -10).
    return vec2{clientPixels.x * mouseSensitivity,
                clientPixels.y * (invertedPitch ? -mouseSensitivity : mouseSensitivity)};
}

bool pitchInverted() { return invertedPitch; }

void setKeyDown(int32_t code, bool isDown) {
    if (code < 0 || code >= KeyCodeCount) return;
    // Repeated down messages for a held button end here, so one press is counted and latched once.
    if (InputState.down[code] == isDown) return;
    if (isDown && isMouseButton(code)) {
        // The latch copies the stored position, so a message's position must be written before its
        // button goes down.
        InputState.mousePressPos[code - MouseLeft] = InputState.mousePos;
        ++InputState.mousePressCount[code - MouseLeft];
    }
    InputState.down[code] = isDown;
}

vec2 stickOrCentred(vec2 value) {
    // One bad component discards both: (0.5, 2) gives (0, 0).
    if (isWithin(value.x, -1.0f, 1.0f) && isWithin(value.y, -1.0f, 1.0f)) return value;
    return vec2{};
}

bool isMousePosition(vec2 value) {
    return isWithin(value.x, -32768.0f, 32767.0f) && isWithin(value.y, -32768.0f, 32767.0f);
}

void setControlValue(int32_t code, vec2 value) {
    switch (code) {
        case MouseLeft:
        case MouseRight:
        case MouseMiddle:
            if (isMousePosition(value)) InputState.mousePos = value;
            break;
        case JoyZPlus:
            InputState.zPlus = valueOr0(value.x, MaxZ);
            setKeyDown(JoyZPlus, InputState.zPlus > 0.0f);
            break;
        case JoyZMinus:
            InputState.zMinus = valueOr0(value.x, MaxZ);
            setKeyDown(JoyZMinus, InputState.zMinus > 0.0f);
            break;
        case JoyPov: {
            float hat = valueOr0(value.x, MaxHat);
            // valueOr0 has bounded hat by MaxHat, which keeps this cast within int32_t.
            InputState.pov = static_cast<int32_t>(hat);
            setKeyDown(JoyPov, hat > 0.0f);
            break;
        }
        default: break;
    }
}

void clearInputOnActivation() {
    InputStateData kept = InputState;
    InputState = InputStateData{};
    InputState.joyPresent = kept.joyPresent;
    // The counts survive the clear, so they never step backwards for code that compares them.
    for (int i = 0; i < 3; ++i) InputState.mousePressCount[i] = kept.mousePressCount[i];
}
