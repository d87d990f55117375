// Joystick 0 through SDL's joystick API, read as the neutral reading that
// the shared joystick mapping takes.
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr uint32_t AxisCentre = 32768;

class SdlJoystick final : public JoystickSource {
public:
    bool readPosition(JoystickReading& reading) override {
        if (!attach()) return false;
        int axes = SDL_JoystickNumAxes(device);
        auto axis = [&](int index) {
            return index < axes ? static_cast<uint32_t>(SDL_JoystickGetAxis(device, index) + 32768) : AxisCentre;
        };
        reading.x = axis(0);
        reading.y = axis(1);
        reading.z = axis(2);
        reading.u = axis(3);
        reading.r = axis(4);
        reading.pov = SDL_JoystickNumHats(device) > 0 ? povForSdlHat(SDL_JoystickGetHat(device, 0)) : JoyPovCentred;
        reading.buttons = 0;
        int buttons = SDL_JoystickNumButtons(device);
        for (int i = 0; i < buttons && i < 32; ++i)
            if (SDL_JoystickGetButton(device, i)) reading.buttons |= 1u << i;
        return true;
    }

    bool readCaps(JoystickCaps& caps) override {
        if (!attach()) return false;
        caps = JoystickCaps{};  // every axis ranges over 0..65535
        int axes = SDL_JoystickNumAxes(device);
        caps.flags = 0;
        if (axes > 2) caps.flags |= JoyCapsHasZ;
        if (axes > 4) caps.flags |= JoyCapsHasR | JoyCapsHasU;
        if (SDL_JoystickNumHats(device) > 0) caps.flags |= JoyCapsHasPov;
        return true;
    }

    void close() {
        if (device) SDL_JoystickClose(device);
        device = nullptr;
    }

private:
    // Keeps device index 0 open; a device that went away is closed and the
    // one now at index 0, if any, opened in its place.
    bool attach() {
        if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return false;
        if (device && SDL_JoystickGetAttached(device)) return true;
        close();
        if (SDL_NumJoysticks() < 1) return false;
        device = SDL_JoystickOpen(0);
        return device != nullptr;
    }

    SDL_Joystick* device = nullptr;
};

}  // namespace

uint32_t povForSdlHat(uint8_t hat) {
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return JoyPovCentred;
    }
}

namespace {

SdlJoystick& theJoystick() {
    static SdlJoystick joystick;
    return joystick;
}

}  // namespace

bool initSdlJoystick() {
    // The stick is read whether or not the window has the focus, as the
    // system joystick is on Windows; activation clears the values once and
    // the next poll brings them back.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    return SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

JoystickSource& platformJoystick() { return theJoystick(); }

void closeSdlJoystick() { theJoystick().close(); }
