// The platform contract: everything a backend provides, in one list. Each
// backend (platform/sdl for Linux, platform/win32 for Windows,
// platform/headless for the runner, the benchmarks and the drawing tests) is
// one folder that implements all of it and owns the process entry and the
// loop. The game (app/game.h) never asks which backend it runs on.
//
// A loop turn of every backend reads alike:
//   hand one pending window event to the message handler, if there is one,
//   and start the turn again; else
//   pollJoystick(platformJoystick());
//   if (runGameTurn(platformMilliseconds())) { drawGamePicture(); platformSwapBuffers(); }
//   and while gamePaused() (app/pause.h), wait a little for the next event.
// A backend with a window asks for vsync once its GL context is current.
//
// Parts of the contract that a lower module calls are declared there, and
// listed here:
//   the window's events   app/window_messages.h   WindowMessage in, WindowPlatform out
//   joystick 0            app/joystick_source.h   JoystickSource: raw reading and capabilities
//   the audio device      sound/audio_device.h    openAudio, closeAudio, deviceOpen
//   files                 core/file.h             fileOpen ... fileClose, under core's Reader;
//                                                 platform/files provides them for each system
#pragma once
#include <cstdint>

#include "app/game.h"
#include "app/joystick_source.h"
#include "app/window_messages.h"
#include "core/file.h"
#include "sound/audio_device.h"

// The millisecond clock, from any start: the step arithmetic takes only the
// difference between two readings.
uint32_t platformMilliseconds();

// GL entry points by name, once the backend's OpenGL 2.0 context is current
// (OpenGL 1.1 functions are linked directly).
void* platformGLLookup(const char* name);

// Ends the picture just drawn: shows it, and where nothing is shown (the
// headless backend, SDL's window-less drivers) waits until it is finished, so
// that the driver never queues more than one picture.
void platformSwapBuffers();

// Joystick 0, read once per loop turn.
JoystickSource& platformJoystick();
