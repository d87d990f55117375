// The Items the player collides with (the world objects that have a model),
// each with the box of its first animation frame where it stands: what a
// level author needs to see which doors and switches block a way.
#pragma once
#include <string>

#include "level/level_data.h"

// Lines for the text description, one per solid Item after a heading line;
// empty when the level has none.
std::string solidObjectsText(const LevelData& level);
// The JSON array of the same Items: index, type, room and box.
std::string solidObjectsJson(const LevelData& level);
