// Joystick 0 as a scripted device for input tests: the reading and
// capabilities are set by the test; the axes range 0..65535 by default.
#pragma once
#include "app/joystick_source.h"

class ScriptedJoystick final : public JoystickSource {
public:
    JoystickReading reading;
    JoystickCaps caps;
    bool answers = true;
    int reads = 0;

    bool readPosition(JoystickReading& out) override {
        ++reads;
        out = reading;
        return answers;
    }
    bool readCaps(JoystickCaps& out) override {
        out = caps;
        return answers;
    }
};
