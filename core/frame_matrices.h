// The matrices of the frame being drawn. The camera's view set-up writes them
// once per frame; the frustum and the frame drawing read them.
#pragma once
#include "core/math.h"

extern mat4 viewProjMatrix;  // projMatrix x viewMatrix
extern mat4 viewMatrix;      // world to camera
extern mat4 viewInvMatrix;   // camera to world
extern mat4 projMatrix;
extern vec3 viewPosition;  // the eye in world space
extern mat4 modelMatrix;   // model to world of the mesh being drawn

// Back to identity matrices and a zero eye, so tests start from a known frame.
void resetFrameMatrices();
