#include "app/joystick.h"

#include <cmath>

#include "app/input.h"

vec2 applyDeadZone(float x, float y) {
    // A reading that is not a number, from a device or a script, is centred.
    if (!std::isfinite(x) || !std::isfinite(y)) return vec2{};
    float length = std::sqrt(x * x + y * y);
    float magnitude = length > 1.0f ? 1.0f : length;
    if (magnitude < 0.3f) magnitude = 0.0f;
    vec2 direction{x, y};
    if (length != 0.0f) direction = vec2{x / length, y / length};
    return vec2{direction.x * magnitude, direction.y * magnitude};
}

float scaleJoystickAxis(uint32_t raw, uint32_t min, uint32_t max) {
    // Both differences are taken as signed 32-bit counts, as the device reports them.
    auto offset = static_cast<int32_t>(raw - min);
    auto range = static_cast<int32_t>(max - min);
    // A device that reports an empty range would give inf or NaN; it reads centred.
    if (range == 0) return 0.0f;
    return static_cast<float>(offset) / static_cast<float>(range) * 2.0f - 1.0f;
}

void probeJoystick(JoystickSource& source) {
    JoystickReading reading;
    // A device that went away between two polls takes its held buttons and
    // values with it, as a failed poll does: polling stops now.
    if (!source.readPosition(reading)) {
        dropJoystick();
        return;
    }
    InputState.joyPresent = true;
}

void dropJoystick() {
    InputState.joyPresent = false;
    InputState.stickLeft = vec2{};
    InputState.stickRight = vec2{};
    InputState.zPlus = 0.0f;
    InputState.zMinus = 0.0f;
    InputState.pov = 0;
    for (int32_t code = JoyButton1; code <= JoyPov; ++code) InputState.down[code] = false;
}

void setJoystickZ(float z) {
    if (z > 0.01f) {
        setControlValue(JoyZPlus, vec2{std::fabs(z), 0.0f});
        setControlValue(JoyZMinus, vec2{});
    } else if (z < -0.01f) {
        setControlValue(JoyZMinus, vec2{std::fabs(z), 0.0f});
        setControlValue(JoyZPlus, vec2{});
    } else {
        setControlValue(JoyZPlus, vec2{});
        setControlValue(JoyZMinus, vec2{});
    }
}

void applyJoystickReading(const JoystickReading& reading, const JoystickCaps& caps) {
    InputState.stickLeft = applyDeadZone(scaleJoystickAxis(reading.x, caps.xMin, caps.xMax),
                                         scaleJoystickAxis(reading.y, caps.yMin, caps.yMax));
    if (pitchInverted()) InputState.stickLeft.y = -InputState.stickLeft.y;
    if ((caps.flags & JoyCapsHasR) && (caps.flags & JoyCapsHasU))
        InputState.stickRight = applyDeadZone(scaleJoystickAxis(reading.u, caps.uMin, caps.uMax),
                                              scaleJoystickAxis(reading.r, caps.rMin, caps.rMax));
    if (caps.flags & JoyCapsHasZ) setJoystickZ(scaleJoystickAxis(reading.z, caps.zMin, caps.zMax));
    if (caps.flags & JoyCapsHasPov) {
        uint32_t sector = reading.pov == JoyPovCentred ? 0 : reading.pov / 4500 + 1;
        setControlValue(JoyPov, vec2{static_cast<float>(sector), 0.0f});
    }
    for (int32_t i = 0; i < 10; ++i) setKeyDown(JoyButton1 + i, (reading.buttons >> i) & 1u);
}

void pollJoystick(JoystickSource& source) {
    if (!InputState.joyPresent) return;
    JoystickReading reading;
    JoystickCaps caps;
    if (!source.readPosition(reading)) {
        dropJoystick();
        return;
    }
    // The capabilities are read on every poll; a device that no longer
    // answers them is treated as a failed read too.
    if (!source.readCaps(caps)) {
        dropJoystick();
        return;
    }
    applyJoystickReading(reading, caps);
}
