// Writes a LevelData as a level file, every block in the loader's order and
// every record field by field, so that writing and loading give back the
// same records. Blocks the engine does not read are written from their
// OpaqueRecords (zero-filled to their counts).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "level/level_data.h"

std::vector<uint8_t> writeLevel(const LevelData& level);
bool saveLevel(const LevelData& level, const std::string& path);

// The geometry block length, in words, that a room's four arrays need.
uint32_t roomGeometryWords(const Room& room);
