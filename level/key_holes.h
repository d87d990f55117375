// Which key a key hole of a level takes. The pairing of types is level/ids.h's
// table; a key hole whose key no Item of the level is keeps opening with
// action alone, so a level made before keys were needed can still be
// finished. The player asks this, and so does kestrune-levelinfo.
#pragma once
#include <cstdint>

#include "level/level_data.h"

// The key type a key hole of this type takes in this level, or -1 when it
// opens with action alone.
int16_t keyTakenBy(const LevelData& level, int16_t keyHoleType);
