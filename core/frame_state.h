// Globals written by the application shell and read by the logic below it.
#pragma once
#include <cstdint>

extern float frameStep;      // seconds of the update step now running; 0 before the first
extern int32_t windowWidth;  // client size in pixels, from the last size message
extern int32_t windowHeight;

void resetFrameState();
