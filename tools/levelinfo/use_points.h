// Where a player can use a switch or a key hole: the warnings of --check for
// one whose solid box stops a player walking straight at it outside every
// trigger that uses it, and for a key hole whose key the level lacks.
#pragma once
#include <vector>

#include "level/level_data.h"
#include "tools/levelinfo/check.h"

// In the order of the triggers that name them, each Item once.
void checkUsePoints(const LevelData& level, std::vector<LevelWarning>& out);
