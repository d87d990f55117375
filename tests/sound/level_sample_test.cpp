// Level samples sit back to back in one block; a damaged one must neither
// play its neighbour nor read past the block.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "entity/sample.h"
#include "level/loader.h"
#include "sound/mixer.h"
#include "tests/kit_fixture.h"
#include "sound/ogg_decoder.h"
#include "tests/sound/sound_files.h"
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
        // What the sample's bytes give ...
        auto source = std::make_unique<Reader>(sampleReader(loaded, c.sample));
        auto decoder = openDecoder(source);
        std::array<StereoFrame, framesPerBuffer> frames{};
        int32_t got = decoder ? decoder->decode(frames.data(), framesPerBuffer) : 0;
        ASSERT_EQ(got, static_cast<int32_t>(c.heard.size())) << c.sample;
        for (int32_t i = 0; i < got; ++i)
            ASSERT_EQ(frames[i].left, c.heard[i]) << "sample " << c.sample << " frame " << i;
        releaseSource(source);

        // ... and nothing more is heard when it plays (faded in: a few frames
        // of a start are quieter than they were recorded).
        freeChannels();
        SoundChannel* channel = play(std::make_unique<Reader>(sampleReader(loaded, c.sample)), {}, 1.0f, 0);
        ASSERT_TRUE(channel) << c.sample;
        EXPECT_EQ(channel->alive, c.alive) << c.sample;
        std::array<StereoFrame, framesPerBuffer> out;
        fillBuffer(out.data());
        for (int32_t i = 0; i < framesPerBuffer; ++i) {
            int32_t recorded = i < got ? c.heard[i] : 0;
            ASSERT_LE(std::abs(out[i].left), std::abs(recorded)) << "sample " << c.sample << " frame " << i;
        }
    }
    freeChannels();
}

// An Ogg sample inside a level, played on every channel at once: each
// decoder once copied the whole sample (a 94 MB level on 32 channels came to
// 3 GB). Now they decode the level's own bytes, and each holds no more than
// its arena, which a level sample keeps within VorbisSampleArenaLimit.
TEST(LevelSamples, AnOggSamplePlayedOnEveryChannelIsNotCopiedPerChannel) {
    std::vector<uint8_t> ogg = readSoundFile("music_44100_stereo.ogg");
    // Bytes after the last page (as a cut or damaged file has) belong to the
    // stream and make the sample large without making it slow to encode.
    ogg.resize(ogg.size() + 2 * 1024 * 1024, 0x55);
    LevelBuilder kit = stoneKit();
    kit.addRoom(boxGrid(0, 0, 3, 3, 0, -8));
    kit.addSound(0, ogg, 65535);
    std::vector<uint8_t> file = writeLevel(kit.build());
    LevelData loaded;
    LevelError error;
    Reader r = memoryReader(file.data(), static_cast<int32_t>(file.size()));
    ASSERT_TRUE(loadLevel(loaded, r, error)) << formatLevelError("fixture", error);

    freeChannels();
    size_t held = 0;
    for (int32_t c = 0; c < maxChannels; ++c) {
        SoundChannel* channel = play(std::make_unique<Reader>(sampleReader(loaded, 0)), {}, 1.0f, 0);
        ASSERT_TRUE(channel && channel->alive) << c;
        auto* decoder = dynamic_cast<OggDecoder*>(channel->decoder.get());
        ASSERT_TRUE(decoder && decoder->vorbis) << c;
        EXPECT_TRUE(decoder->fileData.empty());
        EXPECT_GE(decoder->stream, loaded.sampleData.data());
        EXPECT_LT(decoder->stream, loaded.sampleData.data() + loaded.sampleData.size());
        held += decoder->fileData.capacity() + decoder->workBuffer.capacity();
    }
    std::printf("%d channels of a %.1f MB Ogg sample: the decoders hold %.1f MB\n", maxChannels,
                ogg.size() / 1e6, held / 1e6);
    // Copies would hold 32 x 2.1 MB; the arenas of ordinary stereo take 8 MB.
    EXPECT_LE(held, static_cast<size_t>(maxChannels) * VorbisArenaStart);
    std::array<StereoFrame, framesPerBuffer> out;
    fillBuffer(out.data());
    EXPECT_EQ(channelTable.count, maxChannels);
    freeChannels();
}

}  // namespace
