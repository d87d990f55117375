// The Items the player collides with (the world objects that have a model),
// each with the box of its first animation frame where it stands: what a
// level author needs to see which doors and switches block a way.
#pragma once
#include <string>

#include "core/math.h"
#include "level/level_data.h"

// The box an Item's actor starts with: the first key frame of its model's
// animation, turned by the quarter turns of its angle and placed at it. The
// Item must have a model (modelIndex > 0).
BoundingBox startingBox(const LevelData& level, const Item& it);

// Lines for the text description, one per solid Item after a heading line;
// empty when the level has none.
std::string solidObjectsText(const LevelData& level);
// The JSON array of the same Items: index, type, room and box.
std::string solidObjectsJson(const LevelData& level);
