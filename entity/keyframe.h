// Bounded reads of an animation's stored key frames, and where the animation
// clock stands among them. A key index is computed at run time from the
// clock, so every read of FrameData goes through here and never leaves the
// array.
#pragma once
#include <cstdint>

#include "core/math.h"
#include "level/level_data.h"

// Animation data counts frames of a thirtieth of a second.
constexpr float FramesPerSecond = 30.0f;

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
const uint16_t* keyFrame(const LevelData& level, const Animation& anim, int32_t key, int32_t meshCount);

// Where a clock of `time` seconds stands in an animation: t = time x 30 /
// frameRate, the key passed is t truncated (not wrapped) and the fraction is
// what is left towards the next key.
struct KeyFrameClock {
    int64_t key = 0;  // 64 bits: an item without an actor runs on the world clock
    float fraction = 0.0f;
};
KeyFrameClock keyFrameClock(const Animation& anim, float time);

// Which frame follows an animation's last key frame in a blend.
enum PoseWrap : int32_t {
    PoseWrapSameAnimation,  // its own first key frame
    PoseWrapNextAnimation,  // the key frame its next animation starts at
};

// The two key frames a pose blends by `fraction`: the key the clock is in
// (taken modulo the key count) and the one after it. Either is null when it
// would lie outside FrameData.
struct KeyFramePose {
    const uint16_t* from = nullptr;
    const uint16_t* to = nullptr;
    float fraction = 0.0f;
    bool wrapped = false;  // `to` comes from the next animation: its end offset joins the two
};
KeyFramePose sampleKeyFrames(const LevelData& level, const Animation& anim, float time, int32_t meshCount,
                             PoseWrap wrap);

// Readers of one key frame's words.
BoundingBox keyFrameBox(const uint16_t* frame);            // stored min x, max x, min y, max y, min z, max z
vec3 keyFrameOffset(const uint16_t* frame);                // the root offset
vec3 keyFrameAngles(const uint16_t* frame, int32_t mesh);  // the mesh's rotation in radians
