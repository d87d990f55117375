// The headless clock, which the caller sets, and a joystick that is never
// there: a script sets the stick's values directly.
#include "platform/headless/headless.h"

namespace {

uint32_t clockNow = 0;

class AbsentJoystick final : public JoystickSource {
public:
    bool readPosition(JoystickReading&) override { return false; }
    bool readCaps(JoystickCaps&) override { return false; }
};

}  // namespace

void setHeadlessClock(uint32_t now) { clockNow = now; }

uint32_t platformMilliseconds() { return clockNow; }

JoystickSource& platformJoystick() {
    static AbsentJoystick joystick;
    return joystick;
}
