// Joystick 0 through the Gamepad API: the first connected pad. A pad with the
// browser's standard mapping is a pad in the common layout (app/gamepad.h),
// read through the shared table, its Start button opening the pause menu. Any
// other pad reads as it comes: axes 0..4 as X, Y, Z, U, R over 0..65535 and
// its buttons in order, without a hat.
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>

#include "app/gamepad.h"
#include "app/pad_menu.h"
#include "platform/web/web_backend.h"

namespace {

// The standard mapping's button numbers, by control; its triggers are
// buttons 6 and 7 with an analog value.
struct StandardButton {
    int index;
    GamepadControl control;
};

constexpr StandardButton StandardButtons[] = {
    {0, GamepadA},
    {1, GamepadB},
    {2, GamepadX},
    {3, GamepadY},
    {4, GamepadLeftShoulder},
    {5, GamepadRightShoulder},
    {8, GamepadBack},
    {9, GamepadStart},
    {10, GamepadLeftStickClick},
    {11, GamepadRightStickClick},
    {12, GamepadDpadUp},
    {13, GamepadDpadDown},
    {14, GamepadDpadLeft},
    {15, GamepadDpadRight},
    {16, GamepadGuide},
};
constexpr int StandardLeftTrigger = 6, StandardRightTrigger = 7;

double axisOf(const EmscriptenGamepadEvent& pad, int index) {
    return index < pad.numAxes ? pad.axis[index] : 0.0;
}

float pressure(const EmscriptenGamepadEvent& pad, int index) {
    return index < pad.numButtons ? static_cast<float>(pad.analogButton[index]) : 0.0f;
}

GamepadState standardPad(const EmscriptenGamepadEvent& pad) {
    GamepadState state;
    for (const StandardButton& b : StandardButtons)
        state.buttons[b.control] = b.index < pad.numButtons && pad.digitalButton[b.index];
    state.leftStick = vec2{static_cast<float>(axisOf(pad, 0)), static_cast<float>(axisOf(pad, 1))};
    state.rightStick = vec2{static_cast<float>(axisOf(pad, 2)), static_cast<float>(axisOf(pad, 3))};
    state.leftTrigger = pressure(pad, StandardLeftTrigger);
    state.rightTrigger = pressure(pad, StandardRightTrigger);
    return state;
}

// -1..1 onto the device range 0..65535.
uint32_t deviceAxis(double value) {
    double clamped = value < -1.0 ? -1.0 : value > 1.0 ? 1.0 : value;
    return static_cast<uint32_t>(std::lround((clamped + 1.0) * 32767.5));
}

JoystickReading rawReading(const EmscriptenGamepadEvent& pad) {
    JoystickReading reading;
    reading.x = deviceAxis(axisOf(pad, 0));
    reading.y = deviceAxis(axisOf(pad, 1));
    reading.z = deviceAxis(axisOf(pad, 2));
    reading.u = deviceAxis(axisOf(pad, 3));
    reading.r = deviceAxis(axisOf(pad, 4));
    for (int i = 0; i < pad.numButtons && i < 32; ++i)
        if (pad.digitalButton[i]) reading.buttons |= 1u << i;
    return reading;
}

JoystickCaps rawCaps(const EmscriptenGamepadEvent& pad) {
    JoystickCaps caps;  // every axis ranges over 0..65535
    if (pad.numAxes > 2) caps.flags |= JoyCapsHasZ;
    if (pad.numAxes > 4) caps.flags |= JoyCapsHasR | JoyCapsHasU;
    return caps;
}

bool isStandard(const EmscriptenGamepadEvent& pad) { return std::strcmp(pad.mapping, "standard") == 0; }

class WebGamepad final : public JoystickSource {
public:
    bool readPosition(JoystickReading& reading) override {
        EmscriptenGamepadEvent pad;
        if (!firstPad(pad)) return false;
        if (isStandard(pad)) {
            GamepadState state = standardPad(pad);
            menuButtons.set(state);
            reading = gamepadReading(state);
        } else {
            reading = rawReading(pad);
        }
        return true;
    }

    bool readCaps(JoystickCaps& caps) override {
        EmscriptenGamepadEvent pad;
        if (!firstPad(pad)) return false;
        caps = isStandard(pad) ? gamepadCaps() : rawCaps(pad);
        return true;
    }

private:
    // The browser's list has gaps (and in Chromium four empty places at
    // least); the first pad connected in it is joystick 0. A new pad's
    // Start, held as it comes, is not a press.
    bool firstPad(EmscriptenGamepadEvent& pad) {
        if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return false;
        int count = emscripten_get_num_gamepads();
        for (int i = 0; i < count; ++i) {
            if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected)
                continue;
            if (pad.index != padIndex) menuButtons.forget();
            padIndex = pad.index;
            return true;
        }
        padIndex = -1;
        return false;
    }

    long padIndex = -1;
    PadMenuButtons menuButtons;
};

}  // namespace

JoystickSource& platformJoystick() {
    static WebGamepad gamepad;
    return gamepad;
}
