/*
 * Holds the shared input state; a reset also returns mousePressCount to zero.
 */
#include "core/input_state.h"

InputStateData InputState;

void resetInputState() { InputState = InputStateData{}; }
