// The key holes of a level and the keys they take (level/key_holes.h has
// the rule): what kestrune-levelinfo lists.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "level/level_data.h"

struct KeyHoleKeys {
    uint32_t index;  // the key hole's Item
    int16_t type;
    int16_t keyType;             // -1: it opens with action alone
    std::vector<uint32_t> keys;  // the Items of the key's type
};

// Every Item of a type that level/ids.h pairs with a key, in index order.
std::vector<KeyHoleKeys> keyHoles(const LevelData& level);

// A heading line and one line per key hole, and the goal; empty when the
// level has neither.
std::string keyHolesAndGoalText(const LevelData& level);
// The same as JSON members: "keyHoles": [...], "goal": N (-1 for none).
std::string keyHolesAndGoalJson(const LevelData& level);
