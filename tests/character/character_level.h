// A level for the character tests: one dry room of 8 x 8 sectors (floor 0,
// ceiling -4096) with the character added and its Item placed in the middle,
// facing +z. Footstep sounds map to nothing. The room has no faces, so the
// pictures of the character show it alone; a kit room would put its floor
// and walls in them.
#pragma once
#include <cstdint>

#include "level/level_data.h"

constexpr int32_t CharacterX = 4096 + 512, CharacterZ = 4096 + 512;

LevelData characterLevel();

// The 16-bit words of key frame k of animation a (k counted from 0) of the
// character's model; null outside the frame data.
const uint16_t* characterKeyFrame(const LevelData& level, int32_t anim, int32_t k);
