// The platform contract: everything a backend owes, in one list. Each backend
// (platform/sdl for Linux, platform/win32 for Windows, platform/web for the
// browser, platform/headless for the runner, the benchmarks and the drawing
// tests) is one folder that implements all of it and owns the process entry
// and the loop. platform/template is a backend that compiles and does
// nothing: a new platform starts as a copy of it.
//
// The order of start-up and shutdown is not a backend's: it hands its
// services to startGame and calls stopGame (app/game.h). A backend's main
// reads alike everywhere:
//
//   create the window and its OpenGL 2.0 context, make it current, ask for vsync
//   GameServices services = platformServices();   // plus showWindow, report
//   if (!startGame(services, options, message)) { print message; release; exit 1 }
//   loop:
//     hand one pending window event to handleWindowMessage, and start again; else
//     reloadLevelIfChanged();   // --watch: the level file was rebuilt
//     if (runGameTurn()) { drawGamePicture(); platformSwapBuffers(); }
//     while gamePaused() (app/pause.h), wait a little for the next event
//   stopGame();
//   release the GL context and the window
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "app/game.h"
#include "app/joystick_source.h"
#include "app/window_messages.h"

// 1. The millisecond clock, from any start: the game takes only the
// difference between two readings.
uint32_t platformMilliseconds();

// 2. OpenGL. The entry points by name once the backend's OpenGL 2.0 (or
// WebGL 1) context is current; OpenGL 1.1 functions are linked directly.
void* platformGLLookup(const char* name);

// Ends the picture just drawn: shows it, and where nothing is shown (the
// headless backend, SDL's window-less drivers) waits until it is finished, so
// that the driver never queues more than one picture.
void platformSwapBuffers();

// 3. The window. The backend turns its own events into WindowMessage
// (app/window_messages.h: Windows message numbers and virtual-key codes)
// and hands each to handleWindowMessage, with its own implementation of
// WindowPlatform for what the handler asks back: full screen, mouse
// capture, a new joystick probe, the end of the loop.

// 4. Joystick 0: a raw reading and the device's capabilities
// (app/joystick_source.h), polled once per loop turn by the game.
JoystickSource& platformJoystick();

// 5. The audio device: 44100 Hz stereo 16-bit in buffers of framesPerBuffer
// frames (sound/fill_buffer.h), each refilled with fillBuffer under
// audioLock from the device's own thread.
// Opens the default output device and starts the buffers circulating. A
// missing or refusing device leaves deviceOpen false: the game runs silent.
void openAudio();
// Stops the device and waits until no refill runs any more; nothing when the
// device is not open.
void closeAudio();
// The device is open and buffers circulate. Cleared first thing in
// closeAudio, so a refill that arrives during shutdown returns at once.
extern std::atomic<bool> deviceOpen;
// Why the device is not open, for the game's "no sound" line; empty while it
// is open, or where a backend has nothing to tell (the page's sound starts
// with the first key).
std::string audioProblem();

// 6. Files are not a backend's: core's file layer (core/file.h) is built for
// the operating system (POSIX or Windows), and every backend on it shares it.

// The services above, as the game takes them. A backend adds what only its
// main knows: showWindow, report, and the shader language of its GL.
inline GameServices platformServices() {
    GameServices services;
    services.milliseconds = platformMilliseconds;
    services.joystick = &platformJoystick();
    services.openAudio = openAudio;
    services.closeAudio = closeAudio;
    services.audioProblem = audioProblem;
    services.glLookup = platformGLLookup;
    return services;
}
