// Drives the SDL backend for the tests: a real window under SDL's offscreen
// video driver, real SDL events pushed into SDL's queue and dispatched the
// way the main loop does, and a virtual joystick 0. The tests themselves
// speak in key names and plain numbers, not SDL types.
#pragma once
#include <cstdint>
#include <string>

bool startSdl();  // offscreen video and the joystick subsystem; false with a message printed
void stopSdl();

bool openWindow(int width, int height);
void closeWindow();

// An SDL key symbol by its SDL name ("Left Shift", "F10", "W").
int32_t sdlKeyNamed(const char* name);
uint32_t virtualKeyForSdlKey(int32_t key);

void pushKey(int32_t key, bool down, bool altHeld, bool repeat = false);
void pushButton(int button, bool down, int clicks, int x, int y);  // 1 left, 2 middle, 3 right
void pushMotion(int x, int y);
void pushFocus(bool gained);
void pushQuit();
void resizeWindow(int width, int height);
void pumpEvents();  // every queued event through the backend's dispatch

bool quitPosted();
bool isFullScreen();
void windowSize(int& width, int& height);

// Virtual devices as joystick 0, one at a time. attachPad: a pad that SDL's
// game controller layer maps on its own, its buttons in the order of
// PadButton, its axes those of PadAxis, its triggers at rest (-32768).
// attachJoystick: a device SDL knows nothing of, read raw. Both are set with
// the three calls below, which take effect at the next poll.
bool attachPad();
bool attachJoystick(int axes, int buttons, int hats);
void setJoystickAxis(int axis, int16_t value);
void setJoystickHat(uint8_t hat);
void setJoystickButton(int button, bool down);
void detachJoystick();
void probeTheJoystick();
void pollTheJoystick();
// Whether SDL's game controller layer knows the attached device.
bool attachedIsPad();
// The attached device's GUID, as mapping strings name it.
std::string joystickGuid();
// Stops and starts SDL's joystick layers, which read SDL_GAMECONTROLLERCONFIG anew.
bool restartJoysticks();

enum PadButton : int {
    PadA,
    PadB,
    PadX,
    PadY,
    PadBack,
    PadGuide,
    PadStart,
    PadLeftStickClick,
    PadRightStickClick,
    PadLeftShoulder,
    PadRightShoulder,
    PadDpadUp,
    PadDpadDown,
    PadDpadLeft,
    PadDpadRight,
    PadButtons
};
enum PadAxis : int { PadLeftX, PadLeftY, PadRightX, PadRightY, PadLeftTrigger, PadRightTrigger, PadAxes };

uint32_t povForHat(uint8_t hat);
uint32_t rawAxisFromRest(int16_t value, int16_t rest);
enum : uint8_t {
    HatCentred = 0,
    HatUp = 1,
    HatRight = 2,
    HatDown = 4,
    HatLeft = 8,
};
