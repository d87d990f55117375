// A window's OpenGL context through WGL, and the look-up of GL entry points:
// the one set-up that the Windows program and the headless backend on
// Windows share.
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// Sets the window's pixel format (double-buffered RGBA, 32 colour and 24
// depth bits; no alpha, stencil or accumulation bits) and makes a new GL
// context current on it; null when that fails.
HGLRC createGLContext(HDC dc);

// A GL entry point by name: wglGetProcAddress, then opengl32's own exports.
void* wglEntryPoint(const char* name);
