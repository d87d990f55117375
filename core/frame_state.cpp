/*
 * Defines the shared globals; a reset restores their zero starting values.
 */
#include "core/frame_state.h"

float frameStep = 0.0f;
int32_t windowWidth = 0;
int32_t windowHeight = 0;

void resetFrameState() {
    frameStep = 0.0f;
    windowWidth = 0;
    windowHeight = 0;
}
