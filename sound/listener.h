// The camera's camera-to-world matrix, written by the camera at the end of
// each of its updates and read by the mixer for attenuation and panning.
#pragma once
#include "core/math.h"

extern mat4 listenerMatrix;
