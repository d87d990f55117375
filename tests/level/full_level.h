#pragma once
#include "level/level_data.h"

// A small level with at least one element in every block of the file.
LevelData fullLevel();
