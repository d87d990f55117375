// Joystick 0 on Windows: a pad XInput knows reads as a pad in the common
// layout (app/gamepad.h), as on Linux and in the browser, its Start button
// opening the pause menu and its d-pad, A and B working it; any other device goes through WinMM, the position
// with everything it returns and the capabilities with the axis ranges. The device is chosen when it is first
// read and again whenever it stops answering, so a pad plugged in later is found at the next probe (the
// window's WM_DEVICECHANGE asks for one).
#include "platform/win32/win32.h"

#include <mmsystem.h>

#include "app/gamepad.h"
#include "app/pad_menu.h"
#include "platform/win32/xinput_pad.h"

namespace {

bool readWinmmPosition(JoystickReading& reading) {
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

bool readWinmmCaps(JoystickCaps& caps) {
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

static_assert(sizeof(JOYINFOEX) == 52 && sizeof(JOYCAPSA) == 404);

class Win32Joystick final : public JoystickSource {
public:
    Win32Joystick() { pads.load(XInputPads::SystemLibraries); }

    bool readPosition(JoystickReading& reading) override {
        if (!attach()) return false;
        if (device == Device::Pad) {
            XInputReading raw;
            if (!pads.read(slot, raw)) return detach();
            GamepadState pad = gamepadFromXInput(raw);
            menuButtons.set(pad);
            reading = gamepadReading(pad);
            return true;
        }
        return readWinmmPosition(reading) || detach();
    }

    bool readCaps(JoystickCaps& caps) override {
        if (!attach()) return false;
        if (device == Device::Pad) {
            caps = gamepadCaps();
            return true;
        }
        return readWinmmCaps(caps) || detach();
    }

private:
    enum class Device { None, Pad, Winmm };

    // An XInput pad first: the same pad also shows in WinMM, with less of it.
    bool attach() {
        if (device != Device::None) return true;
        slot = pads.firstConnected();
        JoystickReading unused;
        device = slot >= 0 ? Device::Pad : readWinmmPosition(unused) ? Device::Winmm : Device::None;
        menuButtons.forget();
        return device != Device::None;
    }

    bool detach() {
        device = Device::None;
        return false;
    }

    XInputPads pads;
    Device device = Device::None;
    int32_t slot = -1;
    PadMenuButtons menuButtons;
};

}  // namespace

JoystickSource& platformJoystick() {
    static Win32Joystick joystick;
    return joystick;
}
