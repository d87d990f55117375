// Reads a whole level file into LevelData and validates every cross-reference
// that later code follows, so runtime code can trust the data.
#pragma once
#include <cstdint>
#include <string>

#include "core/reader.h"
#include "level/level_data.h"

// Where and why a level file was rejected.
struct LevelError {
    std::string block;   // e.g. "rooms"
    std::string detail;  // e.g. "room 3 portal 1 names room 40 of 12"
    int64_t byte = 0;    // file offset of the offending value
};

// "Kestrune: FILE: BLOCK: DETAIL (byte N)"
std::string formatLevelError(const char* fileName, const LevelError& error);

// Fills level from a Reader at the start of the file. On a truncated or
// inconsistent file returns false with error filled; level is then unusable.
bool loadLevel(LevelData& level, Reader& reader, LevelError& error);

// Releases every array (the vectors would do it too; this lets a World drop
// its level early).
void freeLevel(LevelData& level);

// k > 0: models[k - 1]; ~k: spriteSequences[k]; 0: neither. Types compare on 16 bits.
int32_t modelIndexForType(const LevelData& level, int32_t type);
