// What the player found in a level, for the end picture: the treasures (the
// pick-ups that are neither keys nor health) collected of all the level
// has, and the secrets, the places a trigger marks with a flag (the chime of
// a first visit), found of all the level's triggers mark.
#pragma once
#include <cstdint>

#include "level/level_data.h"

struct LevelTally {
    int32_t treasuresFound = 0, treasures = 0;
    int32_t secretsFound = 0, secrets = 0;
};

LevelTally tallyLevel(const LevelData& level);
