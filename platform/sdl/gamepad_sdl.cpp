// A pad through SDL's game controller layer, read into the shared pad state.
#include "platform/sdl/sdl_backend.h"

namespace {

struct ButtonPair {
    SDL_GameControllerButton sdl;
    GamepadControl control;
};

// Pairs the two numberings by name, so neither enum's order matters. A new button needs a row
// here, or readSdlGamepad leaves its state at the default.
constexpr ButtonPair buttonPairs[] = {
    {SDL_CONTROLLER_BUTTON_A, GamepadA},
    {SDL_CONTROLLER_BUTTON_B, GamepadB},
    {SDL_CONTROLLER_BUTTON_X, GamepadX},
    {SDL_CONTROLLER_BUTTON_Y, GamepadY},
    {SDL_CONTROLLER_BUTTON_BACK, GamepadBack},
    {SDL_CONTROLLER_BUTTON_GUIDE, GamepadGuide},
    {SDL_CONTROLLER_BUTTON_START, GamepadStart},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, GamepadLeftStickClick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, GamepadRightStickClick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadLeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadRightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadDpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadDpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadDpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadDpadRight},
};

// SDL's sticks range over -32768..32767, its triggers over 0..32767.
float axis(SDL_GameController* pad, SDL_GameControllerAxis which) {
    // Dividing by 32767 makes full right exactly 1, but -32768 comes to about -1.00003, so the low
    // end is clamped to -1. Triggers come out as 0 to 1.
    float value = static_cast<float>(SDL_GameControllerGetAxis(pad, which)) / 32767.0f;
    return value < -1.0f ? -1.0f : value;
}

}  // namespace

// Takes a snapshot of the values SDL last gathered, so they change only as SDL's events or
// controller updates are processed. The pad must be open.
GamepadState readSdlGamepad(SDL_GameController* pad) {
    GamepadState state;
    for (const ButtonPair& pair : buttonPairs)
        state.buttons[pair.control] = SDL_GameControllerGetButton(pad, pair.sdl) != 0;
    // Sticks keep SDL's direction, where positive Y is down, and no dead zone is applied here.
    state.leftStick = vec2{axis(pad, SDL_CONTROLLER_AXIS_LEFTX), axis(pad, SDL_CONTROLLER_AXIS_LEFTY)};
    state.rightStick = vec2{axis(pad, SDL_CONTROLLER_AXIS_RIGHTX), axis(pad, SDL_CONTROLLER_AXIS_RIGHTY)};
    state.leftTrigger = axis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    state.rightTrigger = axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    return state;
}
