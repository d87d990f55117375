// SDL key symbols onto Windows virtual-key codes, so one key table serves
// both backends. Either shift, control or alt key gives the same code.
#include "platform/sdl/sdl_backend.h"

namespace {

struct KeyPair {
    SDL_Keycode key;
    uint32_t virtualKey;
};

constexpr KeyPair NamedKeys[] = {
    {SDLK_LEFT, 0x25},   {SDLK_RIGHT, 0x27},    {SDLK_UP, 0x26},     {SDLK_DOWN, 0x28},   {SDLK_SPACE, 0x20},
    {SDLK_RETURN, 0x0D}, {SDLK_KP_ENTER, 0x0D}, {SDLK_ESCAPE, 0x1B}, {SDLK_LSHIFT, 0x10}, {SDLK_RSHIFT, 0x10},
    {SDLK_LCTRL, 0x11},  {SDLK_RCTRL, 0x11},    {SDLK_LALT, 0x12},   {SDLK_RALT, 0x12},
};

}  // namespace

uint32_t virtualKeyForSdl(SDL_Keycode key) {
    if (key >= SDLK_0 && key <= SDLK_9) return 0x30 + static_cast<uint32_t>(key - SDLK_0);
    if (key >= SDLK_a && key <= SDLK_z) return 0x41 + static_cast<uint32_t>(key - SDLK_a);
    if (key >= SDLK_F1 && key <= SDLK_F12) return 0x70 + static_cast<uint32_t>(key - SDLK_F1);
    for (const KeyPair& pair : NamedKeys)
        if (pair.key == key) return pair.virtualKey;
    return 0;
}
