// The bytes of one level sound sample as a memory Reader.
#pragma once
#include <cstdint>

#include "core/reader.h"
#include "level/level_data.h"

// A Reader over sample number `sample` that ends where the sample ends: at the
// nearest sample that starts after it, or at the end of the sample block. A
// decoder given it can never read outside the level's sample data. Empty
// (size 0) for a sample number outside the table.
Reader sampleReader(const LevelData& level, uint32_t sample);
