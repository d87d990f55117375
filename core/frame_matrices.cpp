/*
 * Defines the frame's shared matrices and a reset after which product and inverse still agree, all
 * being identity.
 */
#include "core/frame_matrices.h"

mat4 viewProjMatrix;
mat4 viewMatrix;
mat4 viewInvMatrix;
mat4 projMatrix;
vec3 viewPosition;
mat4 modelMatrix;

void resetFrameMatrices() {
    viewProjMatrix = identity();
    viewMatrix = identity();
    viewInvMatrix = identity();
    projMatrix = identity();
    viewPosition = {};
    modelMatrix = identity();
}
