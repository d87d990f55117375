// The system's OpenGL header. OpenGL 1.1 functions are linked directly from
// libGL or opengl32; Windows' gl.h needs windows.h first.
#pragma once
#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif
#include <GL/gl.h>
