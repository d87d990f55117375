// What the inspector prints about a loaded level: a short text for people
// and one JSON object for scripts.
#pragma once
#include <string>

#include "level/level_data.h"

std::string levelText(const char* fileName, const LevelData& level);
std::string levelJson(const LevelData& level);
