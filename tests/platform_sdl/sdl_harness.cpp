/*
 * Owns one window, one platform object and one virtual joystick, and feeds the backend through
 * SDL's own queue. The push functions only queue an event; nothing reaches the backend until
 * pumpEvents hands it to dispatchSdlEvent together with the platform. The order is therefore
 * startSdl, openWindow, then events, and closeWindow before stopSdl. Joystick values are written
 * through a separate handle and are seen by the backend after SDL next updates its joysticks, in
 * pumpEvents or pollTheJoystick.
 */
#include "sdl_harness.h"

#include <SDL.h>

#include <cstdio>
#include <memory>

#include "platform/sdl/sdl_backend.h"

namespace {

SDL_Window* window = nullptr;
std::unique_ptr<SdlWindowPlatform> platform;
// SDL's device index of the virtual joystick, or -1 while none is attached.
int virtualIndex = -1;
SDL_Joystick* virtualHandle = nullptr;

}  // namespace

bool startSdl() {
    // SDL picks the video driver inside SDL_Init, so the hint has to be set before it.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || !initSdlJoystick()) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

void stopSdl() {
    closeSdlJoystick();
    SDL_Quit();
}

bool openWindow(int width, int height) {
    window = SDL_CreateWindow("Kestrune", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                              SDL_WINDOW_RESIZABLE);
    if (!window) return false;
    // The platform must exist before the pump, which dereferences it. Pumping here uses up the
    // events that creating the window queued, so they don't turn up in a test.
    platform = std::make_unique<SdlWindowPlatform>(window);
    pumpEvents();
    return true;
}

void closeWindow() {
    // The platform was built on the window pointer, so it goes before the window does.
    platform.reset();
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
}

int32_t sdlKeyNamed(const char* name) { return SDL_GetKeyFromName(name); }

uint32_t virtualKeyForSdlKey(int32_t key) { return virtualKeyForSdl(key); }

// altHeld only fills in the event's modifier field. A pushed event leaves SDL's own keyboard state
// alone, so holding Alt over several keys means passing true for each of them.
void pushKey(int32_t key, bool down, bool altHeld, bool repeat) {
    SDL_Event e = {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(window);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.keysym.mod = altHeld ? KMOD_LALT : KMOD_NONE;
    SDL_PushEvent(&e);
}

void pushButton(int button, bool down, int clicks, int x, int y) {
    SDL_Event e = {};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = static_cast<Uint8>(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = static_cast<Uint8>(clicks);
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void pushMotion(int x, int y) {
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(window);
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void pushFocus(bool gained) {
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window);
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
}

void pushQuit() {
    SDL_Event e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

void resizeWindow(int width, int height) { SDL_SetWindowSize(window, width, height); }

// Runs until the queue is empty. SDL_PollEvent also gathers new events, so a joystick attached or
// detached just before is noticed here. A window must be open, because the platform is
// dereferenced for each event.
void pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) dispatchSdlEvent(e, *platform);
}

bool quitPosted() { return platform && platform->quitPosted(); }

// SDL's desktop full-screen flag contains this bit too, so both kinds of full screen count.
bool isFullScreen() { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }

void windowSize(int& width, int& height) { SDL_GetWindowSize(window, &width, &height); }

namespace {

bool attachVirtual(SDL_JoystickType type, int axes, int buttons, int hats) {
    virtualIndex = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
    if (virtualIndex < 0) return false;
    // A second handle on the same device, to set its inputs.
    virtualHandle = SDL_JoystickOpen(virtualIndex);
    return virtualHandle != nullptr;
}

}  // namespace

bool attachPad() {
    // SDL maps a virtual game controller in its own button order, which PadButton follows.
    if (!attachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, PadAxes, PadButtons, 0)) return false;
    // A virtual axis starts at 0, which for a trigger would mean half pulled. The update below
    // applies the resting values before the pad is used.
    setJoystickAxis(PadLeftTrigger, -32768);
    setJoystickAxis(PadRightTrigger, -32768);
    SDL_JoystickUpdate();
    return SDL_IsGameController(virtualIndex);
}

bool attachJoystick(int axes, int buttons, int hats) {
    return attachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, axes, buttons, hats);
}

bool attachedIsPad() { return virtualIndex >= 0 && SDL_IsGameController(virtualIndex); }

std::string joystickGuid() {
    char text[64] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(virtualHandle), text, sizeof text);
    // Mapping databases leave out the checksum of the name (the GUID's second 16-bit word).
    std::string guid = text;
    // The GUID is 32 hex digits, four to a 16-bit word, so the second word is characters 4 to 7: a
    // text starting 0300ab12 becomes 03000000.
    if (guid.size() == 32) guid.replace(4, 4, "0000");
    return guid;
}

bool restartJoysticks() {
    // The backend lets go of its joystick before the subsystem that owns it stops. Video is left
    // running, so the window survives the restart.
    closeSdlJoystick();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
    return initSdlJoystick();
}

void setJoystickAxis(int axis, int16_t value) { SDL_JoystickSetVirtualAxis(virtualHandle, axis, value); }
void setJoystickHat(uint8_t hat) { SDL_JoystickSetVirtualHat(virtualHandle, 0, hat); }
void setJoystickButton(int button, bool down) {
    SDL_JoystickSetVirtualButton(virtualHandle, button, down ? 1 : 0);
}

// The handle is closed before its device is removed. Clearing both variables makes a second call
// do nothing and leaves room for the next attach.
void detachJoystick() {
    if (virtualHandle) SDL_JoystickClose(virtualHandle);
    virtualHandle = nullptr;
    if (virtualIndex >= 0) SDL_JoystickDetachVirtual(virtualIndex);
    virtualIndex = -1;
}

// Probes directly, without waiting for a device event to be pumped.
void probeTheJoystick() { probeJoystick(platformJoystick()); }

void pollTheJoystick() {
    SDL_JoystickUpdate();  // the main loop's event pumping does this
    pollJoystick(platformJoystick());
}

uint32_t povForHat(uint8_t hat) { return povForSdlHat(hat); }

uint32_t rawAxisFromRest(int16_t value, int16_t rest) { return axisFromRest(value, rest); }
