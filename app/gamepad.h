// A gamepad in the common layout (four face buttons, two shoulders, two
// triggers, two sticks, a d-pad, Start) as joystick 0's reading: a backend
// that knows which control is which (SDL's game controller layer) fills a
// GamepadState and hands the player the reading built here, so every
// backend's pad plays alike. Which pad control presses which button is the
// player's bindings (app/bindings.h), first the README's table.
//
//   d-pad, left stick   the hat: the player's directions
//   right stick         X and Y: the stick the camera orbits with
//   face, shoulders,    buttons 1 to 5: action, turn around, jump,
//   triggers            secondary, walk
//
// The reading has no Z axis, so no pad control steps sideways on its own.
#pragma once
#include <cstdint>

#include "app/joystick_source.h"
#include "core/math.h"

enum GamepadControl : int32_t {
    GamepadA,  // the face buttons by position: A bottom, B right, X left, Y top
    GamepadB,
    GamepadX,
    GamepadY,
    GamepadBack,
    GamepadGuide,
    GamepadStart,
    GamepadLeftStickClick,
    GamepadRightStickClick,
    GamepadLeftShoulder,
    GamepadRightShoulder,
    GamepadDpadUp,
    GamepadDpadDown,
    GamepadDpadLeft,
    GamepadDpadRight,
    GamepadButtonCount,
    // The triggers are analog; they count as held past half way.
    GamepadLeftTrigger = GamepadButtonCount,
    GamepadRightTrigger,
    GamepadControlCount
};

struct GamepadState {
    bool buttons[GamepadButtonCount] = {};
    vec2 leftStick;  // -1..1 each, y grows toward the player (pushed forward reads -1)
    vec2 rightStick;
    float leftTrigger = 0.0f;  // 0 released .. 1 fully pressed
    float rightTrigger = 0.0f;
};

constexpr float GamepadTriggerHeld = 0.5f;     // a trigger counts as a button beyond this
constexpr float GamepadStickDirection = 0.5f;  // the left stick gives a direction from this length on

// A button held, or a trigger pressed past half way.
bool gamepadHeld(const GamepadState& pad, GamepadControl control);

// Joystick 0's reading of a pad.
JoystickReading gamepadReading(const GamepadState& pad);

// What a pad's reading carries: X and Y over 0..65535 and the hat.
JoystickCaps gamepadCaps();
