// A hidden window with an OpenGL 2.0 context for the drawing tests, with the
// renderer's entry points loaded. One per test program.
#pragma once
#include <cstdint>

constexpr int32_t TestWidth = 160;
constexpr int32_t TestHeight = 120;

// Creates the window and context on first use; false (with a message on
// standard error) when there is no GL.
bool ensureGLContext();

// The context's look-up of GL entry points by name, for functions beyond the
// renderer's own (query objects in the tests).
void* testGLLookup(const char* name);
