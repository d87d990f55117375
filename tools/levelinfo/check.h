// What `kestrune-levelinfo --check` reports: things a level that loads can
// still get wrong, so that it does not play as its author meant. Each warning
// names the record it is about.
#pragma once
#include <string>
#include <vector>

#include "level/level_data.h"

struct LevelWarning {
    std::string record;  // "item 3 (type 0)", "room 1 portal 0", "sample 2", ...
    std::string text;    // what is wrong, and what it does in the game
};

// Every warning, in a fixed order: items, triggers, portals, samples,
// animations. None for a level that plays as written.
std::vector<LevelWarning> checkLevel(const LevelData& level);

// The one question about a sample's bytes: why it will not play, or "" when
// it will. Every sample warning goes through here.
std::string sampleProblem(const LevelData& level, uint32_t sample);
