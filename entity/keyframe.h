// Bounded reads of an animation's stored key frames. A key index is computed
// at run time from the animation clock, so every read of FrameData goes
// through here and never leaves the array.
#pragma once
#include <cstdint>

#include "level/level_data.h"

// Number of stored key frames of an animation: one per frameRate frames,
// the last frame included.
int32_t keyFrameCount(const Animation& anim);

// Words per stored key frame of a model with meshCount meshes: the box (6),
// the offset (3), one padding word and two rotation words per mesh.
int32_t keyFrameWords(int32_t meshCount);

// The words of key frame `key` (taken modulo the key count, so key + 1 after
// the last wraps to the first) of an animation whose model has meshCount
// meshes; null when the key is negative or the whole frame would not lie
// inside FrameData.
const uint16_t* keyFrame(const LevelData& level, const Animation& anim, int32_t key,
                         int32_t meshCount);
