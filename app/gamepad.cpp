/*
 * Converts a pad's state into the joystick reading the player code takes: the right stick becomes
 * X and Y, the d-pad or left stick becomes the hat, and the bindings choose the buttons.
 */
#include "app/gamepad.h"

#include <cmath>

#include "app/bindings.h"

namespace {

// The hat's hundredths of a degree for each d-pad cross, [down - up + 1][right - left + 1].
constexpr uint32_t dpadPov[3][3] = {
    {31500, 0, 4500},
    {27000, JoyPovCentred, 9000},
    {22500, 18000, 13500},
};

// Only the direction counts beyond the threshold, not how far the stick is pushed.
uint32_t stickPov(vec2 stick) {
    if (std::sqrt(stick.x * stick.x + stick.y * stick.y) < GamepadStickDirection) return JoyPovCentred;
    // Clockwise from forward (up, which reads y = -1), rounded to the nearest of eight directions.
    float degrees = std::atan2(stick.x, -stick.y) * (180.0f / 3.14159265f);
    // Full left (-1, 0) gives -90 degrees, sector -2; adding 8 before the remainder makes it 6, so
    // 27000, the same as d-pad left.
    auto sector = static_cast<int32_t>(std::lround(degrees / 45.0f));
    return static_cast<uint32_t>((sector + 8) % 8) * 4500;
}

// The d-pad wins over the stick; opposite directions held together cancel, and if nothing remains
// the stick decides.
uint32_t padPov(const GamepadState& pad) {
    int across = pad.buttons[GamepadDpadRight] - pad.buttons[GamepadDpadLeft];
    int down = pad.buttons[GamepadDpadDown] - pad.buttons[GamepadDpadUp];
    if (across != 0 || down != 0) return dpadPov[down + 1][across + 1];
    return stickPov(pad.leftStick);
}

// -1..1 onto the 0..65535 range of gamepadCaps.
uint32_t axisPosition(float value) {
    float clamped = value < -1.0f ? -1.0f : value > 1.0f ? 1.0f : value;
    // -1 gives 0, 1 gives 65535, and a centred 0 rounds 32767.5 up to 32768.
    return static_cast<uint32_t>(std::lround((clamped + 1.0f) * 0.5f * 65535.0f));
}

}  // namespace

// The triggers are tested first because their values start at GamepadButtonCount, past the end of
// the buttons array.
bool gamepadHeld(const GamepadState& pad, GamepadControl control) {
    if (control == GamepadLeftTrigger) return pad.leftTrigger > GamepadTriggerHeld;
    if (control == GamepadRightTrigger) return pad.rightTrigger > GamepadTriggerHeld;
    return control >= 0 && control < GamepadButtonCount && pad.buttons[control];
}

JoystickReading gamepadReading(const GamepadState& pad) {
    JoystickReading reading;
    reading.x = axisPosition(pad.rightStick.x);
    reading.y = axisPosition(pad.rightStick.y);
    reading.z = reading.r = reading.u = axisPosition(0.0f);
    reading.pov = padPov(pad);
    reading.buttons = joyButtonsOfPad(pad);
    return reading;
}

JoystickCaps gamepadCaps() {
    JoystickCaps caps;
    caps.flags = JoyCapsHasPov;
    return caps;
}
