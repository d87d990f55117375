// Joystick 0 as a backend hands it over: a raw reading and the device's
// capabilities in neutral records, and the two calls a backend makes.
#pragma once
#include <cstdint>

struct JoystickReading {
    uint32_t x = 0, y = 0, z = 0, r = 0, u = 0;  // axis positions in the device's own range
    uint32_t pov = 0xFFFF;                       // hundredths of a degree clockwise; 0xFFFF centred
    uint32_t buttons = 0;                        // bit i: button i + 1 held
};

constexpr uint32_t JoyCapsHasZ = 0x01;
constexpr uint32_t JoyCapsHasR = 0x02;
constexpr uint32_t JoyCapsHasU = 0x04;
constexpr uint32_t JoyCapsHasPov = 0x10;
constexpr uint32_t JoyPovCentred = 0xFFFF;

struct JoystickCaps {
    uint32_t xMin = 0, xMax = 0xFFFF;
    uint32_t yMin = 0, yMax = 0xFFFF;
    uint32_t zMin = 0, zMax = 0xFFFF;
    uint32_t rMin = 0, rMax = 0xFFFF;
    uint32_t uMin = 0, uMax = 0xFFFF;
    uint32_t flags = 0;  // JoyCaps* bits
};

// What a backend offers for joystick 0. Both return false when the device does
// not answer.
class JoystickSource {
public:
    virtual ~JoystickSource() = default;
    virtual bool readPosition(JoystickReading& reading) = 0;
    virtual bool readCaps(JoystickCaps& caps) = 0;
};

// Sets joyPresent from one reading of the device; a device that does not
// answer also has its flags and values cleared.
void probeJoystick(JoystickSource& source);

// Once per loop turn: nothing while the joystick is absent; a failed read
// marks it absent and clears its flags and values; otherwise it writes the
// sticks, Z, hat and the ten buttons.
void pollJoystick(JoystickSource& source);
