// One picture of the running World: the renderer sets up the frame, the
// camera sets up the view, then the renderer draws the scene from the
// camera's room. The two meet only here.
#pragma once
#include <cstdint>

class World;

// Draws the World from its camera into a width x height window. Without a
// World (null), its GPU objects or its camera the picture stays cleared.
void drawFrame(World* world, int32_t width, int32_t height);
