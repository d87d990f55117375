/*
 * Finds stored key frames in the level's flat array of 16-bit words and unpacks them. A time
 * becomes a key and a fraction, the key is wrapped and turned into a word position, and the
 * resulting pointers go to the box, offset and angle readers. Those readers check nothing, so a
 * null pointer must be caught before them.
 */
#include "entity/keyframe.h"

namespace {

float frameWord(const uint16_t* frame, int32_t word) {
    return static_cast<float>(static_cast<int16_t>(frame[word]));
}

}  // namespace

int32_t keyFrameCount(const Animation& anim) {
    // A rate of 0 counts as 1, and a negative span as 0, so the result is at least 1 and can serve
    // as a divisor. Frames 10 to 20 at rate 4 give 10 / 4 + 1 = 3 keys.
    int32_t rate = anim.frameRate > 0 ? anim.frameRate : 1;
    int32_t span = static_cast<int32_t>(anim.lastFrame) - static_cast<int32_t>(anim.firstFrame);
    if (span < 0) span = 0;
    return span / rate + 1;
}

int32_t keyFrameWords(int32_t meshCount) { return 10 + 2 * meshCount; }

const uint16_t* keyFrame(const LevelData& level, const Animation& anim, int32_t key, int32_t meshCount) {
    if (key < 0 || meshCount < 0) return nullptr;
    int64_t bytesPerFrame = 2 * static_cast<int64_t>(keyFrameWords(meshCount));
    // frameOffset is in bytes, hence the halving below: with 2 meshes a frame has 14 words, so key
    // 3 at offset 100 starts at byte 184, word 92.
    int64_t byte = (key % keyFrameCount(anim)) * bytesPerFrame + anim.frameOffset;
    int64_t word = byte / 2;
    if (word + keyFrameWords(meshCount) > static_cast<int64_t>(level.frameData.size())) return nullptr;
    return level.frameData.data() + word;
}

KeyFrameClock keyFrameClock(const Animation& anim, float time) {
    float t = time * FramesPerSecond / static_cast<float>(anim.frameRate);
    int64_t key = static_cast<int64_t>(t);
    return {key, t - static_cast<float>(key)};
}

KeyFramePose sampleKeyFrames(const LevelData& level, const Animation& anim, float time, int32_t meshCount,
                             PoseWrap wrap) {
    KeyFrameClock clock = keyFrameClock(anim, time);
    int32_t keys = keyFrameCount(anim);
    int32_t key = static_cast<int32_t>(clock.key % keys);
    // The remainder keeps the sign of a negative time: key -1 of 3 becomes 2.
    if (key < 0) key += keys;
    int32_t next = (key + 1) % keys;
    KeyFramePose pose;
    pose.fraction = clock.fraction;
    pose.from = keyFrame(level, anim, key, meshCount);
    if (next != 0 || wrap == PoseWrapSameAnimation) {
        pose.to = keyFrame(level, anim, next, meshCount);
        return pose;
    }
    const Animation& following = level.animations[anim.nextAnimation];
    // Turns a frame number into a key: nextFrame 30 with firstFrame 22 and rate 4 gives key 2.
    int32_t followingKey = (static_cast<int32_t>(anim.nextFrame) - following.firstFrame) /
                           following.frameRate;
    pose.to = keyFrame(level, following, followingKey, meshCount);
    pose.wrapped = true;
    return pose;
}

BoundingBox keyFrameBox(const uint16_t* frame) {
    auto w = [&](int32_t i) { return frameWord(frame, i); };
    return BoundingBox{{w(0), w(2), w(4)}, {w(1), w(3), w(5)}};
}

vec3 keyFrameOffset(const uint16_t* frame) {
    return vec3{frameWord(frame, 6), frameWord(frame, 7), frameWord(frame, 8)};
}

vec3 keyFrameAngles(const uint16_t* frame, int32_t mesh) {
    // The second word is the high half; each angle takes 10 bits, so 256 is a quarter turn.
    uint32_t v = uint32_t(frame[10 + 2 * mesh]) + uint32_t(frame[11 + 2 * mesh]) * 65536u;
    const float unit = TwoPi / 1024.0f;
    return vec3{float((v >> 20) & 0x3FF) * unit, float((v >> 10) & 0x3FF) * unit, float(v & 0x3FF) * unit};
}
