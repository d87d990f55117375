// The paths of the player and the camera, read from a runner trace (one JSON
// line per turn, tools/run/trace.h): each turn's "pos" of both.
#pragma once
#include <string>

#include "tools/map/map.h"

// False with why (naming the line) when a line holds no player or camera
// position, or one that is not a number within +-MaxWholeUnits; a turn whose
// player is null adds no point to the player's path.
bool readTracePaths(const std::string& text, MapPaths& paths, std::string& why);
