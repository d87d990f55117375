// Joystick 0 through SDL. A device that SDL's game controller layer knows
// (its mapping database, plus the mappings SDL reads from
// SDL_GAMECONTROLLERCONFIG) reads as a pad in the common layout
// (app/gamepad.h), its Start button opening the pause menu. Any other device goes
// through the raw joystick API, each axis measured from where it rested when
// the device was opened, so an axis that rests at one end (a trigger, on most
// pads) does not read as held.
#include "platform/sdl/sdl_backend.h"

#include <array>

#include "app/gamepad.h"
#include "app/pad_menu.h"

namespace {

constexpr int RawAxes = 5;  // X, Y, Z, U, R

class SdlJoystick final : public JoystickSource {
public:
    bool readPosition(JoystickReading& reading) override {
        if (!attach()) return false;
        if (controller) {
            GamepadState pad = readSdlGamepad(controller);
            menuButtons.set(pad);
            reading = gamepadReading(pad);
        } else {
            reading = rawReading();
        }
        return true;
    }

    bool readCaps(JoystickCaps& caps) override {
        if (!attach()) return false;
        caps = controller ? gamepadCaps() : rawCaps();
        return true;
    }

    void close() {
        if (controller)
            SDL_GameControllerClose(controller);
        else if (device)
            SDL_JoystickClose(device);
        controller = nullptr;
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
        if (SDL_IsGameController(0)) controller = SDL_GameControllerOpen(0);
        if (controller) {
            device = SDL_GameControllerGetJoystick(controller);
        } else {
            device = SDL_JoystickOpen(0);
            if (device) takeRest();
        }
        menuButtons.forget();
        return device != nullptr;
    }

    // The first update after opening brings the device's own values.
    void takeRest() {
        SDL_JoystickUpdate();
        int axes = SDL_JoystickNumAxes(device);
        for (int i = 0; i < RawAxes; ++i) rest[i] = i < axes ? SDL_JoystickGetAxis(device, i) : 0;
    }

    JoystickReading rawReading() const {
        JoystickReading reading;
        int axes = SDL_JoystickNumAxes(device);
        auto axis = [&](int index) {
            return index < axes ? axisFromRest(SDL_JoystickGetAxis(device, index), rest[index])
                                : axisFromRest(0, 0);
        };
        reading.x = axis(0);
        reading.y = axis(1);
        reading.z = axis(2);
        reading.u = axis(3);
        reading.r = axis(4);
        reading.pov = SDL_JoystickNumHats(device) > 0 ? povForSdlHat(SDL_JoystickGetHat(device, 0))
                                                      : JoyPovCentred;
        int buttons = SDL_JoystickNumButtons(device);
        for (int i = 0; i < buttons && i < 32; ++i)
            if (SDL_JoystickGetButton(device, i)) reading.buttons |= 1u << i;
        return reading;
    }

    JoystickCaps rawCaps() const {
        JoystickCaps caps;  // every axis ranges over 0..65535
        int axes = SDL_JoystickNumAxes(device);
        if (axes > 2) caps.flags |= JoyCapsHasZ;
        if (axes > 4) caps.flags |= JoyCapsHasR | JoyCapsHasU;
        if (SDL_JoystickNumHats(device) > 0) caps.flags |= JoyCapsHasPov;
        return caps;
    }

    SDL_GameController* controller = nullptr;
    SDL_Joystick* device = nullptr;  // the controller's own joystick when it is one
    std::array<int16_t, RawAxes> rest{};
    PadMenuButtons menuButtons;
};

SdlJoystick& theJoystick() {
    static SdlJoystick joystick;
    return joystick;
}

}  // namespace

uint32_t axisFromRest(int16_t value, int16_t rest) {
    // Each side of the rest position stretches onto its half of the range.
    int32_t offset = value - rest;
    int32_t side = offset >= 0 ? 32767 - rest : rest + 32768;
    if (side == 0) return 32768;
    int32_t half = offset >= 0 ? 32767 : 32768;
    return static_cast<uint32_t>(32768 + static_cast<int64_t>(offset) * half / side);
}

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

bool initSdlJoystick() {
    // The stick is read whether or not the window has the focus, as the
    // system joystick is on Windows; activation clears the values once and
    // the next poll brings them back.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // The game controller layer brings the joystick layer with it.
    return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

JoystickSource& platformJoystick() { return theJoystick(); }

void closeSdlJoystick() { theJoystick().close(); }
