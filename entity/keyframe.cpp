#include "entity/keyframe.h"

int32_t keyFrameCount(const Animation& anim) {
    int32_t rate = anim.frameRate > 0 ? anim.frameRate : 1;
    int32_t span = static_cast<int32_t>(anim.lastFrame) - static_cast<int32_t>(anim.firstFrame);
    if (span < 0) span = 0;
    return span / rate + 1;
}

int32_t keyFrameWords(int32_t meshCount) { return 10 + 2 * meshCount; }

const uint16_t* keyFrame(const LevelData& level, const Animation& anim, int32_t key,
                         int32_t meshCount) {
    if (key < 0 || meshCount < 0) return nullptr;
    int64_t bytesPerFrame = 2 * static_cast<int64_t>(keyFrameWords(meshCount));
    int64_t byte = (key % keyFrameCount(anim)) * bytesPerFrame + anim.frameOffset;
    int64_t word = byte / 2;
    if (word + keyFrameWords(meshCount) > static_cast<int64_t>(level.frameData.size()))
        return nullptr;
    return level.frameData.data() + word;
}
