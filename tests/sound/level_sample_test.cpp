// Level samples sit back to back in one block; a damaged one must neither
// play its neighbour nor read past the block.
#include <gtest/gtest.h>

#include <array>

#include "entity/sample.h"
#include "level/loader.h"
#include "sound/mixer.h"
#include "tests/kit_fixture.h"
#include "tests/sound/wave_bytes.h"

namespace {

TEST(LevelSamples, DamagedSamplesStayInsideTheirOwnBytes) {
    WaveBytes reachesOver;  // a chunk size landing on the next sample's data chunk
    reachesOver.pcm(1, 44100, 16).text("LIST").u32(12 + 24);
    WaveBytes overlong;  // claims 1000 bytes of data, holds 4
    overlong.pcm(1, 44100, 16).data(1000).s16(100).s16(-200);
    WaveBytes last;
    last.pcm(1, 44100, 16).data16({7, 7, 7});

    LevelBuilder kit = stoneKit();
    kit.addRoom(boxGrid(0, 0, 3, 3, 0, -8));
    kit.addSound(0, {reachesOver.bytes, overlong.bytes, last.bytes}, 65535);
    std::vector<uint8_t> file = writeLevel(kit.build());
    LevelData loaded;
    LevelError error;
    Reader r = memoryReader(file.data(), static_cast<int32_t>(file.size()));
    ASSERT_TRUE(loadLevel(loaded, r, error)) << formatLevelError("fixture", error);

    const struct {
        uint32_t sample;
        std::vector<int16_t> heard;
        bool alive;
    } cases[] = {
        {0, {}, false},
        {1, {100, -200}, true},
        {2, {7, 7, 7}, true},
    };
    for (const auto& c : cases) {
        freeChannels();
        SoundChannel* channel = play(std::make_unique<Reader>(sampleReader(loaded, c.sample)), {}, 1.0f, 0);
        ASSERT_TRUE(channel) << c.sample;
        EXPECT_EQ(channel->alive, c.alive) << c.sample;
        std::array<StereoFrame, framesPerBuffer> out;
        fillBuffer(out.data());
        for (int32_t i = 0; i < framesPerBuffer; ++i) {
            int16_t expected = i < static_cast<int32_t>(c.heard.size()) ? c.heard[i] : 0;
            ASSERT_EQ(out[i].left, expected) << "sample " << c.sample << " frame " << i;
        }
    }
    freeChannels();
}

}  // namespace
