/*
 * Plays one generated sample twice through the mixer, first into memory with fillBuffer and then
 * into a file through WavSink, and requires the same frames from both. The passes share the global
 * channelTable, so the first must have drained before the second starts. The file's header is
 * checked by offset and by decoding it again.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "sound/mixer.h"
#include "sound/wav_decoder.h"
#include "sound/wav_sink.h"
#include "tests/sound/wave_bytes.h"

namespace {

std::vector<uint8_t> readFile(const std::string& name) {
    std::vector<uint8_t> bytes;
    if (std::FILE* f = std::fopen(name.c_str(), "rb")) {
        // An int, so that EOF stays distinct from a byte of 0xFF.
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
    }
    return bytes;
}

uint32_t at32(const std::vector<uint8_t>& b, size_t i) {
    return b[i] | b[i + 1] << 8 | b[i + 2] << 16 | static_cast<uint32_t>(b[i + 3]) << 24;
}

TEST(WavSink, WritesWholeMixedBuffersThatReadBackAsTheyWereMixed) {
    WaveBytes w;
    std::vector<int16_t> values;
    // Runs from -30000 to 30939, inside 16 bits with no value repeated, so a shifted or swapped
    // sample shows.
    for (int i = 0; i < 1000; ++i) values.push_back(static_cast<int16_t>(i * 61 - 30000));
    w.pcm(2, 22050, 16).data16(values);  // 500 frames, each played twice
    auto bytes = w.bytes;
    // Channels left playing by another test would be mixed in.
    freeChannels();
    ASSERT_TRUE(play(readerOver(bytes), {}, 1.0f, 0));
    std::vector<StereoFrame> mixed(2 * framesPerBuffer);
    fillBuffer(mixed.data());
    fillBuffer(mixed.data() + framesPerBuffer);
    ASSERT_EQ(channelTable.count, 0);

    ASSERT_TRUE(play(readerOver(bytes), {}, 1.0f, 0));

    WavSink sink;
    std::string message;
    ASSERT_TRUE(sink.open("mixed.wav", message)) << message;
    ASSERT_TRUE(sink.mixUntil(0.1));  // 4410 frames: two whole buffers
    EXPECT_EQ(sink.framesWritten(), 2 * framesPerBuffer);
    ASSERT_TRUE(sink.close());
    EXPECT_EQ(channelTable.count, 0);

    auto file = readFile("mixed.wav");
    ASSERT_EQ(file.size(), 44u + 2 * framesPerBuffer * 4);
    // The RIFF size leaves out its own 8-byte header.
    EXPECT_EQ(at32(file, 4), file.size() - 8);
    EXPECT_EQ(at32(file, 24), 44100u);
    EXPECT_EQ(at32(file, 40), 2u * framesPerBuffer * 4);

    // Our own decoder reads it back: the header is a valid PCM WAVE.
    auto source = readerOver(file);
    auto d = openDecoder(source);
    ASSERT_TRUE(d);
    std::vector<StereoFrame> read(2 * framesPerBuffer);
    ASSERT_EQ(d->decode(read.data(), 2 * framesPerBuffer), 2 * framesPerBuffer);
    for (int32_t i = 0; i < 2 * framesPerBuffer; ++i) {
        ASSERT_EQ(read[i].left, mixed[i].left) << i;
        ASSERT_EQ(read[i].right, mixed[i].right) << i;
    }
    // Past the start's fade, the sample as it was recorded.
    EXPECT_EQ(read[2 * FadeFrames].left, values[2 * FadeFrames]);
    // Output frame 2 * FadeFrames comes from source frame FadeFrames, whose right value is at 2 *
    // FadeFrames + 1.
    EXPECT_EQ(read[2 * FadeFrames].right, values[2 * FadeFrames + 1]);
    // 500 source frames fill output frames 0 to 999, so this is the first silent one.
    EXPECT_EQ(read[1000].left, 0);
}

TEST(WavSink, UnwritablePathIsReportedNotIgnored) {
    WavSink sink;
    std::string message;
    EXPECT_FALSE(sink.open("no-such-folder/out.wav", message));
    EXPECT_NE(message.find("no-such-folder/out.wav"), std::string::npos);
    EXPECT_FALSE(sink.mixBuffer());
}

}  // namespace
