#pragma once
#include "level/file_offsets.h"
#include "level/level_data.h"
#include "level/loader.h"

// The largest index each of the room's lists names; the loader takes it
// right after reading the room, while its arrays are still in the cache.
RoomLargest largestIndices(const Room& room);

// Checks every count, index and offset that runtime code follows against what
// it points into. False with error filled on the first fault.
bool validateLevel(const LevelData& level, const FileOffsets& offsets, LevelError& error);
