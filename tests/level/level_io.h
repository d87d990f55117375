#pragma once
#include <vector>

#include "level/loader.h"
#include "tools/levelkit/writer.h"

// Loads the bytes of a level file from memory.
inline bool loadBytes(const std::vector<uint8_t>& bytes, LevelData& level, LevelError& error) {
    Reader r = memoryReader(bytes.data(), static_cast<int32_t>(bytes.size()));
    return loadLevel(level, r, error);
}
