#pragma once
#include "level/file_offsets.h"
#include "level/level_data.h"
#include "level/loader.h"

// Checks every count, index and offset that runtime code follows against what
// it points into. False with error filled on the first fault.
bool validateLevel(const LevelData& level, const FileOffsets& offsets, LevelError& error);
