/*
 * Finds XInputGetState at run time and turns its readings into the shared pad state. A load that
 * succeeds comes first: until then read fails for each slot and firstConnected gives -1. After
 * that, read copies a slot's raw fields and gamepadFromXInput scales them, so the conversion
 * itself needs no library.
 */
#include "platform/win32/xinput_pad.h"

#include "platform/win32/win32.h"

#include <xinput.h>

namespace {

struct ButtonBit {
    uint16_t bit;
    GamepadControl control;
};

// Each row is tested on its own, so the order of rows does not matter.
constexpr ButtonBit ButtonBits[] = {
    {XINPUT_GAMEPAD_A, GamepadA},
    {XINPUT_GAMEPAD_B, GamepadB},
    {XINPUT_GAMEPAD_X, GamepadX},
    {XINPUT_GAMEPAD_Y, GamepadY},
    {XINPUT_GAMEPAD_BACK, GamepadBack},
    {XINPUT_GAMEPAD_START, GamepadStart},
    {XINPUT_GAMEPAD_LEFT_THUMB, GamepadLeftStickClick},
    {XINPUT_GAMEPAD_RIGHT_THUMB, GamepadRightStickClick},
    {XINPUT_GAMEPAD_LEFT_SHOULDER, GamepadLeftShoulder},
    {XINPUT_GAMEPAD_RIGHT_SHOULDER, GamepadRightShoulder},
    {XINPUT_GAMEPAD_DPAD_UP, GamepadDpadUp},
    {XINPUT_GAMEPAD_DPAD_DOWN, GamepadDpadDown},
    {XINPUT_GAMEPAD_DPAD_LEFT, GamepadDpadLeft},
    {XINPUT_GAMEPAD_DPAD_RIGHT, GamepadDpadRight},
};

using GetStateFunction = DWORD(WINAPI*)(DWORD slot, XINPUT_STATE* state);

// -32768..32767 onto -1..1, as SDL scales the same sticks.
float stickAxis(int16_t value) {
    // 32767 gives exactly 1, but -32768 gives about -1.00003, hence the clamp at the lower end.
    float scaled = static_cast<float>(value) / 32767.0f;
    return scaled < -1.0f ? -1.0f : scaled;
}

float triggerAxis(uint8_t value) { return static_cast<float>(value) / 255.0f; }

}  // namespace

const char* const XInputPads::SystemLibraries[] = {"xinput1_4.dll", "xinput1_3.dll", "xinput9_1_0.dll",
                                                   nullptr};

GamepadState gamepadFromXInput(const XInputReading& reading) {
    GamepadState pad;
    // Buttons are held states, not presses: a bit that is clear writes false.
    for (const ButtonBit& b : ButtonBits) pad.buttons[b.control] = (reading.buttons & b.bit) != 0;
    // XInput's y grows upward; the shared state's toward the player.
    pad.leftStick = vec2{stickAxis(reading.leftX), -stickAxis(reading.leftY)};
    pad.rightStick = vec2{stickAxis(reading.rightX), -stickAxis(reading.rightY)};
    pad.leftTrigger = triggerAxis(reading.leftTrigger);
    pad.rightTrigger = triggerAxis(reading.rightTrigger);
    return pad;
}

// The order of the list is the order of preference. A library that loads but lacks the export is
// released and the next one tried.
bool XInputPads::load(const char* const* libraries) {
    for (; *libraries; ++libraries) {
        HMODULE library = LoadLibraryA(*libraries);
        if (!library) continue;
        // The library stays loaded for the life of the process.
        getState = reinterpret_cast<void (*)()>(GetProcAddress(library, "XInputGetState"));
        if (getState) return true;
        FreeLibrary(library);
    }
    return false;
}

int32_t XInputPads::firstConnected() const {
    XInputReading unused;
    // The lowest connected slot wins; the reading itself is thrown away.
    for (int32_t slot = 0; slot < Slots; ++slot)
        if (read(slot, unused)) return slot;
    return -1;
}

bool XInputPads::read(int32_t slot, XInputReading& reading) const {
    if (!getState) return false;
    XINPUT_STATE state = {};
    // The pointer must get its real signature and calling convention back before the call.
    auto getStateNow = reinterpret_cast<GetStateFunction>(getState);
    // On failure the caller's reading is left as it was.
    if (getStateNow(static_cast<DWORD>(slot), &state) != ERROR_SUCCESS) return false;
    const XINPUT_GAMEPAD& g = state.Gamepad;
    reading = XInputReading{g.wButtons, g.bLeftTrigger, g.bRightTrigger, g.sThumbLX,
                            g.sThumbLY, g.sThumbRX,     g.sThumbRY};
    return true;
}
