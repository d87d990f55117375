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


// Vsync for the current context through wglSwapIntervalEXT(1), where the
// driver offers it: 1 when the driver took it, else 0.
int enableVsync();

// The platform contract (platform/platform.h) is met here by: the clock
// (timeGetTime), the GL look-up (wglGetProcAddress, then opengl32's own
// exports) and the swap, joystick 0 through XInput or joyGetPosEx and joyGetDevCapsA,
// and the WinMM wave-out device; files come from core's file layer on Windows.
