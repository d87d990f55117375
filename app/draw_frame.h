// One picture of the running World: the camera sets up the view, then the
// renderer draws the scene from the camera's room. The two meet only here.
#pragma once

// Draws the global world from its camera. Nothing is drawn without a World,
// its GPU objects or its camera.
void drawFrame();
