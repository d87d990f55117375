// A level with one animated model standing on a red floor, for the drawing
// tests of items.
#pragma once
#include "level/level_data.h"

struct ModelLevel {
    int16_t type = 1;                          // the Item's type and the Model's id
    int16_t keyOffsetsX[3] = {0, 2000, 2000};  // x of the model's offset in each key frame
    int16_t meshShiftX = 0;                    // moves the mesh's square away from the model origin
};

// A 4 x 4 sector room, its floor red; the Item at (2048, 0, 2048). The model
// has one mesh, a white 600-unit square 300 above its origin, and one
// animation of three key frames whose box is 800 units on each side.
LevelData modelLevel(const ModelLevel& shape);
