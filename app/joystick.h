// Joystick 0 in InputState: the axis scaling, the dead zone and the mapping
// of a reading onto the sticks, Z halves, hat and buttons.
#pragma once
#include <cstdint>

#include "app/joystick_source.h"
#include "core/math.h"

// The stick dead zone: inside radius 0.3 the stick reads (0, 0); beyond
// length 1 it is shortened to length 1; in between it reads unchanged.
vec2 applyDeadZone(float x, float y);

// One axis scaled from its range onto -1..1.
float scaleJoystickAxis(uint32_t raw, uint32_t min, uint32_t max);

// The Z axis split into its two halves; each needs more than 0.01.
void setJoystickZ(float z);

// The mapping of one good reading onto InputState (the body of a poll).
void applyJoystickReading(const JoystickReading& reading, const JoystickCaps& caps);

// What a failed read does: joystick absent, its values and flags cleared.
void dropJoystick();
