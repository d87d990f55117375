// The Windows backend's shared pieces: the window procedure of the main
// window and joystick 0 through WinMM.
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "platform/platform.h"
#include "platform/wgl/wgl.h"

// The main window's procedure: input, client size, Alt+Enter and the end of
// the loop go through the shared message handler; the rest to DefWindowProcA.
LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Borderless full screen on the window's monitor and back to the windowed
// placement it had.
void toggleFullScreen(HWND window);

// The outer rectangle the window has when windowed (the one kept while it is
// in full screen); and that rectangle as it was when the window was
// destroyed (all zero before).
RECT windowedRect(HWND window);
RECT windowedRectAtClose();

// What the message handler and the pause menu ask of the main window.
WindowPlatform& windowPlatformOf(HWND window);

// The swap interval of the current context through wglSwapIntervalEXT, where
// the driver offers it: 1 waits for the display, 0 not. True when the driver
// took it.
bool setSwapInterval(int interval);

// The platform contract (platform/platform.h) is met here by: the clock
// (timeGetTime), the GL look-up (wglGetProcAddress, then opengl32's own
// exports) and the swap, joystick 0 through XInput or joyGetPosEx and joyGetDevCapsA,
// and the WinMM wave-out device; files come from core's file layer on Windows.
