// A level for the character tests: one dry room of 8 x 8 sectors (floor 0,
// ceiling -4096) with the character added and its Item placed in the middle,
// facing +z. Footstep sounds map to nothing.
#pragma once
#include <memory>
#include <vector>

#include "entity/world.h"
#include "level/level_data.h"

constexpr int32_t CharacterX = 4096 + 512, CharacterZ = 4096 + 512;

LevelData characterLevel();

// Writes, loads and builds a logic-only World; fails the test and returns
// null when the level does not load.
std::unique_ptr<World> loadCharacterWorld(const LevelData& level);

// The 16-bit words of key frame k of animation a (k counted from 0).
const uint16_t* characterKeyFrame(const LevelData& level, int32_t anim, int32_t k);
int32_t characterKeyCount(const LevelData& level, int32_t anim);
