// Joystick 0: a backend hands over a raw reading and the device's
// capabilities in these neutral records; probeJoystick and pollJoystick turn
// them into the joystick part of InputState.
#pragma once
#include <cstdint>

#include "core/math.h"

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

// The stick dead zone: inside radius 0.3 the stick reads (0, 0); beyond
// length 1 it is shortened to length 1; in between it reads unchanged.
vec2 applyDeadZone(float x, float y);

// One axis scaled from its range onto -1..1.
float scaleJoystickAxis(uint32_t raw, uint32_t min, uint32_t max);

// Sets joyPresent from one reading of the device.
void probeJoystick(JoystickSource& source);

// Once per loop turn: nothing while the joystick is absent; a failed read
// marks it absent and clears its flags and values; otherwise it writes the
// sticks, Z, hat and the ten buttons.
void pollJoystick(JoystickSource& source);

// The Z axis split into its two halves; each needs more than 0.01.
void setJoystickZ(float z);

// The mapping of one good reading onto InputState (the body of a poll).
void applyJoystickReading(const JoystickReading& reading, const JoystickCaps& caps);

// What a failed read does: joystick absent, its values and flags cleared.
void dropJoystick();
