// Joystick 0 through WinMM: the position with everything it returns, and the
// capabilities with the axis ranges.
#include "platform/win32/win32.h"

#include <mmsystem.h>

namespace {

class WinmmJoystick final : public JoystickSource {
public:
    // On failure the reading is left as the caller passed it, so its fields mean something only
    // after true.
    bool readPosition(JoystickReading& reading) override {
        // WinMM tells the structure's version by dwSize and refuses the call without it; dwFlags
        // names the fields to fill in.
        JOYINFOEX info = {};
        info.dwSize = sizeof(JOYINFOEX);
        info.dwFlags = JOY_RETURNALL;
        if (joyGetPosEx(JOYSTICKID1, &info) != JOYERR_NOERROR) return false;
        reading.x = info.dwXpos;
        reading.y = info.dwYpos;
        reading.z = info.dwZpos;
        reading.r = info.dwRpos;
        reading.u = info.dwUpos;
        reading.pov = info.dwPOV;
        reading.buttons = info.dwButtons;
        return true;
    }

    bool readCaps(JoystickCaps& caps) override {
        JOYCAPSA info = {};
        if (joyGetDevCapsA(JOYSTICKID1, &info, sizeof(JOYCAPSA)) != JOYERR_NOERROR) return false;
        caps.xMin = info.wXmin;
        caps.xMax = info.wXmax;
        caps.yMin = info.wYmin;
        caps.yMax = info.wYmax;
        caps.zMin = info.wZmin;
        caps.zMax = info.wZmax;
        caps.rMin = info.wRmin;
        caps.rMax = info.wRmax;
        caps.uMin = info.wUmin;
        caps.uMax = info.wUmax;
        caps.flags = info.wCaps;
        return true;
    }
};

// Thirteen 4-byte fields make the 52. The sizes passed to WinMM depend on these layouts, so a
// packing change stops the build here.
static_assert(sizeof(JOYINFOEX) == 52 && sizeof(JOYCAPSA) == 404);

}  // namespace

// Built at the first call and alive until the process ends, so callers may keep the reference.
JoystickSource& platformJoystick() {
    static WinmmJoystick joystick;
    return joystick;
}
