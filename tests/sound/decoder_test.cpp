#include <gtest/gtest.h>

#include <vector>

#include "sound/decoder.h"
#include "sound/wav_decoder.h"
#include "tests/sound/wave_bytes.h"

namespace {

// Every frame a decoder yields, calling decode with `count` until it gives 0;
// calls records how many frames each call returned.
std::vector<StereoFrame> drain(SoundDecoder& d, int32_t count, std::vector<int32_t>* calls = nullptr) {
    std::vector<StereoFrame> all;
    std::vector<StereoFrame> buffer(static_cast<size_t>(count));
    for (int guard = 0; guard < 100000; ++guard) {
        int32_t got = d.decode(buffer.data(), count);
        if (got == 0) break;
        if (calls) calls->push_back(got);
        all.insert(all.end(), buffer.begin(), buffer.begin() + got);
    }
    return all;
}

std::unique_ptr<SoundDecoder> decoderFor(const std::vector<uint8_t>& bytes) {
    auto source = readerOver(bytes);
    return openDecoder(source);
}

bool same(StereoFrame f, int16_t left, int16_t right) { return f.left == left && f.right == right; }

TEST(WavDecoder, EightBitMonoAt22050RepeatsEachValueTwice) {
    WaveBytes w;
    w.pcm(1, 22050, 8).data8({0, 128, 255, 1, 127, 129, 200, 50, 254, 2});
    auto d = decoderFor(w.bytes);
    ASSERT_TRUE(d);
    std::vector<int32_t> calls;
    auto frames = drain(*d, 2304, &calls);
    ASSERT_EQ(frames.size(), 20u);
    EXPECT_EQ(calls, std::vector<int32_t>(10, 2));
    const uint8_t source[] = {0, 128, 255, 1, 127, 129, 200, 50, 254, 2};
    for (int i = 0; i < 20; ++i) {
        int16_t v = static_cast<int16_t>(source[i / 2] * 257 - 32768);
        EXPECT_TRUE(same(frames[i], v, v)) << i;
    }
    // The conversion's fixed points.
    EXPECT_TRUE(same(frames[0], -32768, -32768));
    EXPECT_TRUE(same(frames[2], 128, 128));
    EXPECT_TRUE(same(frames[4], 32767, 32767));
    EXPECT_EQ(d->decode(frames.data(), 4), 0);  // stays exhausted
}

TEST(WavDecoder, SixteenBitStereoAt44100GivesOneFramePerCall) {
    WaveBytes w;
    w.pcm(2, 44100, 16).data16({-32768, 32767, 1, -1, 1000, -2000});
    auto d = decoderFor(w.bytes);
    ASSERT_TRUE(d);
    std::vector<int32_t> calls;
    auto frames = drain(*d, 2304, &calls);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(calls, std::vector<int32_t>(3, 1));
    EXPECT_TRUE(same(frames[0], -32768, 32767));
    EXPECT_TRUE(same(frames[1], 1, -1));
    EXPECT_TRUE(same(frames[2], 1000, -2000));
}

TEST(WavDecoder, OtherLayoutsConvertToStereo) {
    WaveBytes mono16, stereo8;
    mono16.pcm(1, 44100, 16).data16({-5, 7});
    stereo8.pcm(2, 44100, 8).data8({0, 255, 128, 129});
    auto a = drain(*decoderFor(mono16.bytes), 16);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_TRUE(same(a[0], -5, -5));
    EXPECT_TRUE(same(a[1], 7, 7));
    auto b = drain(*decoderFor(stereo8.bytes), 16);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_TRUE(same(b[0], -32768, 32767));
    EXPECT_TRUE(same(b[1], 128, 385));
}

TEST(WavDecoder, ShortRequestTakesOnlyWhatFitsAndMovesOn) {
    WaveBytes w;
    w.pcm(1, 8000, 16).data16({11, 22});
    auto d = decoderFor(w.bytes);
    ASSERT_TRUE(d);
    StereoFrame out[8];
    EXPECT_EQ(d->decode(out, 3), 3);
    EXPECT_TRUE(same(out[2], 11, 11));
    EXPECT_EQ(d->decode(out, 8), 5);  // the next source frame, repeated 5 times
    EXPECT_TRUE(same(out[0], 22, 22));
    EXPECT_TRUE(same(out[4], 22, 22));
    EXPECT_EQ(d->decode(out, 8), 0);
}

TEST(WavDecoder, RepeatCountIsWholeFramesOfTheOutputRate) {
    const struct { int32_t rate, repeat; } cases[] = {
        {44100, 1}, {22050, 2}, {11025, 4}, {8000, 5}, {32000, 1}, {48000, 0}, {0, 0}, {1, 44100},
    };
    for (auto c : cases) EXPECT_EQ(repeatCount(c.rate), c.repeat) << c.rate;

    // Above the output rate nothing plays.
    WaveBytes w;
    w.pcm(1, 48000, 16).data16({1, 2, 3});
    auto d = decoderFor(w.bytes);
    ASSERT_TRUE(d);
    EXPECT_TRUE(drain(*d, 64).empty());
}

TEST(WavDecoder, ChunksBeforeTheDataAreWalkedOver) {
    WaveBytes w;
    w.fmt(1, 1, 44100, 16, 2);             // an 18-byte fmt chunk with its cbSize field
    w.text("LIST").u32(3).u8(9).u8(9).u8(9);  // odd size, no pad byte
    w.text("fact").u32(0);                 // empty chunk
    w.data16({-42, 42});
    auto frames = drain(*decoderFor(w.bytes), 16);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(same(frames[0], -42, -42));
    EXPECT_TRUE(same(frames[1], 42, 42));
}

TEST(WavDecoder, UnplayableBitDepthsGiveNothing) {
    for (uint16_t bits : {24, 32, 4, 0}) {
        WaveBytes w;
        w.pcm(1, 44100, bits).data8({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        auto d = decoderFor(w.bytes);
        ASSERT_TRUE(d) << bits;
        StereoFrame out[16];
        EXPECT_EQ(d->decode(out, 16), 0) << bits;
    }
}

TEST(WavDecoder, DataChunkLongerThanTheSourcePlaysWhatIsThere) {
    WaveBytes w;
    w.pcm(2, 44100, 16).data(4000).s16(1).s16(2).s16(3).s16(4).s16(5);  // a cut-off last frame
    auto d = decoderFor(w.bytes);
    ASSERT_TRUE(d);
    auto frames = drain(*d, 16);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(same(frames[1], 3, 4));

    // A size with the top bit set must not turn negative and play nothing.
    WaveBytes huge;
    huge.pcm(1, 44100, 8).data(0xFFFFFFF0u).u8(255).u8(0);
    EXPECT_EQ(drain(*decoderFor(huge.bytes), 16).size(), 2u);
}

TEST(OpenDecoder, RefusesSourcesItCannotPlayAndLeavesThemWithTheCaller) {
    auto riffWith = [](auto build) { WaveBytes w; build(w); return w.bytes; };
    const struct { const char* name; std::vector<uint8_t> bytes; } cases[] = {
        {"empty", {}},
        {"three bytes", {'R', 'I', 'F'}},
        {"neither RIFF nor OggS", {'f', 'L', 'a', 'C', 0, 0, 0, 0}},
        {"header only", riffWith([](WaveBytes&) {})},
        {"float format", riffWith([](WaveBytes& w) { w.fmt(3, 1, 44100, 32).data16({1, 2}); })},
        {"data before fmt", riffWith([](WaveBytes& w) { w.data16({1}).pcm(1, 44100, 16); })},
        {"no data chunk", riffWith([](WaveBytes& w) { w.pcm(1, 44100, 16).text("LIST").u32(0); })},
        {"fmt cut short", riffWith([](WaveBytes& w) { w.text("fmt ").u32(16).u16(1).u16(1); })},
        {"fmt smaller than its fields",
         riffWith([](WaveBytes& w) { w.text("fmt ").u32(14).u16(1).u16(1).u32(44100).u32(0).u16(2).u16(16).data16({1}); })},
        {"chunk header cut short", riffWith([](WaveBytes& w) { w.pcm(1, 44100, 16).text("da"); })},
    };
    for (const auto& c : cases) {
        auto source = readerOver(c.bytes);
        EXPECT_FALSE(openDecoder(source)) << c.name;
        EXPECT_TRUE(source) << c.name;  // not released on refusal
    }
}

TEST(OpenDecoder, DamagedChunkSizeStaysInsideTheSample) {
    // Two samples side by side, as in a level's sample block. The first has a
    // chunk whose size reaches into the second, right onto its data chunk.
    WaveBytes second;
    second.pcm(1, 44100, 16).data16({7, 7, 7});
    const uint32_t ontoNeighbourData = 12 + 24;  // its RIFF header and fmt chunk
    for (uint32_t damaged : {ontoNeighbourData, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFF8u}) {
        WaveBytes first;
        first.pcm(1, 44100, 16);
        first.text("LIST").u32(damaged);
        int32_t firstEnd = static_cast<int32_t>(first.bytes.size());
        std::vector<uint8_t> block = first.bytes;
        block.insert(block.end(), second.bytes.begin(), second.bytes.end());
        auto source = std::make_unique<Reader>(memoryReader(block.data(), firstEnd));
        EXPECT_FALSE(openDecoder(source)) << damaged;
        EXPECT_LE(source->position, firstEnd);
        if (damaged == ontoNeighbourData) {
            // Unbounded, the same walk would have played the neighbour.
            auto whole = readerOver(block);
            EXPECT_TRUE(openDecoder(whole));
        }
    }
}

TEST(OpenDecoder, OggTagWithoutAStreamGivesASilentDecoder) {
    std::vector<uint8_t> bytes = {'O', 'g', 'g', 'S'};
    for (int i = 0; i < 300; ++i) bytes.push_back(static_cast<uint8_t>(i * 37));
    auto source = readerOver(bytes);
    auto d = openDecoder(source);
    ASSERT_TRUE(d);
    EXPECT_FALSE(source);  // the decoder owns it now
    EXPECT_EQ(d->channels, 2);
    StereoFrame out[64];
    EXPECT_EQ(d->decode(out, 64), 0);
    EXPECT_EQ(d->decode(out, 64), 0);
}

}  // namespace
