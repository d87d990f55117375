// Joystick 0 through the Gamepad API: the first connected pad, read as the
// neutral reading that the shared joystick mapping takes. A pad with the
// browser's standard mapping is laid out as the same pad is on Windows: the
// left stick as X and Y, the right stick as U and R, the triggers as Z, the
// d-pad as the hat, and A, B, X, Y, the shoulders, Back, Start and the two
// stick presses as buttons 1 to 10. Any other pad reads as it comes: axes
// 0..4 as X, Y, Z, U, R and its buttons in order.
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>

#include "platform/web/web_backend.h"

namespace {

// Standard-mapping button numbers.
constexpr int PadLeftTrigger = 6, PadRightTrigger = 7;
constexpr int PadUp = 12, PadDown = 13, PadLeft = 14, PadRight = 15;
// Buttons 1 to 10 of the reading, by standard-mapping number.
constexpr int StandardButtons[10] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11};

// -1..1 onto the device range 0..65535.
uint32_t deviceAxis(double value) {
    double clamped = value < -1.0 ? -1.0 : value > 1.0 ? 1.0 : value;
    return static_cast<uint32_t>(std::lround((clamped + 1.0) * 32767.5));
}

double axisOf(const EmscriptenGamepadEvent& pad, int index) {
    return index < pad.numAxes ? pad.axis[index] : 0.0;
}

bool held(const EmscriptenGamepadEvent& pad, int index) {
    return index < pad.numButtons && pad.digitalButton[index];
}

double pressure(const EmscriptenGamepadEvent& pad, int index) {
    return index < pad.numButtons ? pad.analogButton[index] : 0.0;
}

// The d-pad's direction in hundredths of a degree clockwise from up.
uint32_t hatOf(const EmscriptenGamepadEvent& pad) {
    int x = (held(pad, PadRight) ? 1 : 0) - (held(pad, PadLeft) ? 1 : 0);
    int y = (held(pad, PadDown) ? 1 : 0) - (held(pad, PadUp) ? 1 : 0);
    static constexpr uint32_t directions[3][3] = {
        {31500, 0, 4500}, {27000, JoyPovCentred, 9000}, {22500, 18000, 13500}};
    return directions[y + 1][x + 1];
}

bool isStandard(const EmscriptenGamepadEvent& pad) { return std::strcmp(pad.mapping, "standard") == 0; }

void readStandard(const EmscriptenGamepadEvent& pad, JoystickReading& reading) {
    reading.x = deviceAxis(axisOf(pad, 0));
    reading.y = deviceAxis(axisOf(pad, 1));
    reading.u = deviceAxis(axisOf(pad, 2));
    reading.r = deviceAxis(axisOf(pad, 3));
    // One axis for both triggers, the left one pushing it up, as Windows
    // reports such a pad.
    reading.z = deviceAxis(pressure(pad, PadLeftTrigger) - pressure(pad, PadRightTrigger));
    reading.pov = hatOf(pad);
    reading.buttons = 0;
    for (int i = 0; i < 10; ++i)
        if (held(pad, StandardButtons[i])) reading.buttons |= 1u << i;
}

void readAsItComes(const EmscriptenGamepadEvent& pad, JoystickReading& reading) {
    reading.x = deviceAxis(axisOf(pad, 0));
    reading.y = deviceAxis(axisOf(pad, 1));
    reading.z = deviceAxis(axisOf(pad, 2));
    reading.u = deviceAxis(axisOf(pad, 3));
    reading.r = deviceAxis(axisOf(pad, 4));
    reading.pov = JoyPovCentred;
    reading.buttons = 0;
    for (int i = 0; i < pad.numButtons && i < 32; ++i)
        if (pad.digitalButton[i]) reading.buttons |= 1u << i;
}

class WebGamepad final : public JoystickSource {
public:
    bool readPosition(JoystickReading& reading) override {
        EmscriptenGamepadEvent pad;
        if (!firstPad(pad)) return false;
        if (isStandard(pad))
            readStandard(pad, reading);
        else
            readAsItComes(pad, reading);
        return true;
    }

    bool readCaps(JoystickCaps& caps) override {
        EmscriptenGamepadEvent pad;
        if (!firstPad(pad)) return false;
        caps = JoystickCaps{};  // every axis ranges over 0..65535
        if (isStandard(pad)) {
            caps.flags = JoyCapsHasZ | JoyCapsHasR | JoyCapsHasU | JoyCapsHasPov;
            return true;
        }
        if (pad.numAxes > 2) caps.flags |= JoyCapsHasZ;
        if (pad.numAxes > 4) caps.flags |= JoyCapsHasR | JoyCapsHasU;
        return true;
    }

private:
    // The browser's list has gaps (and in Chromium four empty places at
    // least); the first pad connected in it is joystick 0.
    static bool firstPad(EmscriptenGamepadEvent& pad) {
        if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return false;
        int count = emscripten_get_num_gamepads();
        for (int i = 0; i < count; ++i)
            if (emscripten_get_gamepad_status(i, &pad) == EMSCRIPTEN_RESULT_SUCCESS && pad.connected)
                return true;
        return false;
    }
};

}  // namespace

JoystickSource& platformJoystick() {
    static WebGamepad gamepad;
    return gamepad;
}
