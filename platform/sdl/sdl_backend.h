// The Linux backend's shared pieces on SDL2: SDL events turned into the
// window messages that the shared handler understands, and joystick 0. The
// rest of the platform contract is in platform/platform.h.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "app/gamepad.h"
#include "platform/platform.h"

// The Windows virtual-key code for an SDL key symbol; 0 (no key of the
// table) for keys the game does not know.
uint32_t virtualKeyForSdl(SDL_Keycode key);

// What the message handler asks of the window system, done with SDL.
class SdlWindowPlatform final : public WindowPlatform {
public:
    explicit SdlWindowPlatform(SDL_Window* window) : window(window) {}
    void toggleFullScreen() override;
    void setMouseCapture() override;
    void releaseMouseCapture() override;
    void probeJoystick() override;
    void postQuit() override { quit = true; }
    void setVsync(bool on) override;

    bool quitPosted() const { return quit; }
    // The window's place and client size when windowed (kept while it is in
    // full screen).
    void windowedPlacement(int& x, int& y, int& width, int& height) const;

private:
    SDL_Window* window;
    bool quit = false;
    // The windowed placement, kept while the window is in full screen.
    int windowedX = 0, windowedY = 0, windowedWidth = 0, windowedHeight = 0;
};

// Hands one SDL event to the shared message handler (most events are one
// message; events the game does not use are dropped).
void dispatchSdlEvent(const SDL_Event& event, SdlWindowPlatform& platform);

// An audio device came or went: the device in use going away, or a new
// output device appearing, opens the default device again, with one line.
void audioDeviceEvent(const SDL_AudioDeviceEvent& event);

// Tells the handler the window's present drawable size, as a size message.
void sendWindowSize(SDL_Window* window, SdlWindowPlatform& platform);

// Starts SDL's game controller and joystick subsystems for joystick 0;
// false when it cannot.
bool initSdlJoystick();

// Joystick 0 (platformJoystick): a device SDL knows as a game controller
// reads as a pad (app/gamepad.h); any other through the joystick API as the
// neutral reading: axes 0..4 as X, Y, Z, U, R over 0..65535, each measured
// from its rest when opened, hat 0 in hundredths of a degree.

// Lets go of joystick 0; call before the joystick subsystem is shut down.
void closeSdlJoystick();

// The pad state of an open game controller.
GamepadState readSdlGamepad(SDL_GameController* pad);

// A raw axis value on 0..65535 measured from its rest position: the rest
// reads 32768 and each side stretches onto its half of the range.
uint32_t axisFromRest(int16_t value, int16_t rest);

// The hat direction of an SDL hat value, 0xFFFF when centred.
uint32_t povForSdlHat(uint8_t hat);

// Vsync for the current GL context: adaptive (-1) where the driver has it,
// else plain (1). Returns the interval the driver took, 0 for neither.
int enableVsync(int (*setSwapInterval)(int interval));

// The video driver to ask SDL for: "x11", or null to leave the choice to
// SDL, where SDL_VIDEODRIVER names a driver or a Wayland display is named
// and no X display is.
const char* preferredVideoDriver();

// While the game is paused: waits up to timeoutMs for the next event, so a
// paused game idles instead of redrawing as fast as it can.
void waitWhilePaused(int timeoutMs);
