// Pads through XInput, the layer Windows reads its common pads through:
// every button and axis of the common layout, which WinMM's view of the same
// pad lacks (no right stick, one axis for both triggers). The library is
// loaded when the game starts, so a system without it falls back to WinMM.
#pragma once
#include <cstdint>

#include "app/gamepad.h"

// One XInput reading (XINPUT_GAMEPAD's fields) as the shared pad state:
// sticks on -1..1 with y growing toward the player, triggers on 0..1.
struct XInputReading {
    uint16_t buttons = 0;  // XINPUT_GAMEPAD_* bits
    uint8_t leftTrigger = 0, rightTrigger = 0;
    int16_t leftX = 0, leftY = 0, rightX = 0, rightY = 0;  // y grows upward
};
GamepadState gamepadFromXInput(const XInputReading& reading);

// The four XInput slots.
class XInputPads {
public:
    // Loads the first of the libraries that loads (null-terminated list);
    // false when none does.
    bool load(const char* const* libraries);
    bool loaded() const { return getState != nullptr; }
    // The first slot with a pad connected, or -1.
    int32_t firstConnected() const;
    // False when the slot has no pad (any more).
    bool read(int32_t slot, XInputReading& reading) const;

    static constexpr int32_t Slots = 4;
    // The libraries of Windows 8 and later, of the DirectX runtime, and of
    // Windows Vista and 7, in that order.
    static const char* const SystemLibraries[];

private:
    // XInputGetState, kept as a plain function pointer so that this header
    // needs no Windows header; xinput_pad.cpp casts it back.
    void (*getState)() = nullptr;
};
