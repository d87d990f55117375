#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "sound/decoder.h"
#include "sound/rate_converter.h"
#include "sound/wav_decoder.h"
#include "tests/sound/wave_bytes.h"

namespace {

// Every frame a decoder yields, calling decode with `count` until it gives 0;
// calls records how many frames each call returned.
std::vector<StereoFrame> drain(SoundDecoder& d, int32_t count, std::vector<int32_t>* calls = nullptr) {
    std::vector<StereoFrame> all;
    std::vector<StereoFrame> buffer(static_cast<size_t>(count));
    // The guard bounds the number of calls, so a decoder that never returns 0 ends the loop
    // instead of hanging the test. With a count of 1 it also caps the result at 100000 frames, far
    // above what these sounds hold.
    for (int guard = 0; guard < 100000; ++guard) {
        int32_t got = d.decode(buffer.data(), count);
        if (got == 0) break;
        if (calls) calls->push_back(got);
        // A call may return fewer frames than it was asked for, so just the first `got` entries
        // are copied; the rest of the buffer still holds older frames.
        all.insert(all.end(), buffer.begin(), buffer.begin() + got);
    }
    return all;
}

// Returns null when the bytes are refused; the source then dies with this function. Where a test
// writes drain(*decoderFor(...)), the temporary decoder lives until the whole expression ends, so
// the draining is finished before it is destroyed.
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
    EXPECT_EQ(calls, std::vector<int32_t>{20});  // the whole sound in one call
    const uint8_t source[] = {0, 128, 255, 1, 127, 129, 200, 50, 254, 2};
    for (int i = 0; i < 20; ++i) {
        int16_t v = static_cast<int16_t>((source[i / 2] - 128) * 256);
        EXPECT_TRUE(same(frames[i], v, v)) << i;
    }
    // The conversion's fixed points: 128 is silence, so a sample leaves no
    // offset behind when it ends.
    EXPECT_TRUE(same(frames[0], -32768, -32768));
    EXPECT_TRUE(same(frames[2], 0, 0));
    EXPECT_TRUE(same(frames[4], 32512, 32512));
    EXPECT_EQ(d->decode(frames.data(), 4), 0);  // stays exhausted
}

// Six interleaved values are three frames. At the output's own rate and layout both extremes of
// the range must come through unchanged, and one call delivers everything although 2304 frames
// were asked for.
TEST(WavDecoder, SixteenBitStereoAt44100PassesThroughInRuns) {
    WaveBytes w;
    w.pcm(2, 44100, 16).data16({-32768, 32767, 1, -1, 1000, -2000});
    auto d = decoderFor(w.bytes);
    ASSERT_TRUE(d);
    std::vector<int32_t> calls;
    auto frames = drain(*d, 2304, &calls);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(calls, std::vector<int32_t>{3});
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
    EXPECT_TRUE(same(b[0], -32768, 32512));
    EXPECT_TRUE(same(b[1], 0, 256));
}

// Requests of any size give the same frames as one large request: a held
// frame whose copies did not fit is finished by the next call.
TEST(WavDecoder, RequestSizesDoNotChangeWhatIsHeard) {
    // The two sounds cover both ways of carrying state between calls. At 8820 Hz a source frame is
    // held for 44100 / 8820 = 5 output frames, so each request size below stops part way through
    // one. At 32000 Hz the position between two source frames has to survive the end of a call.
    WaveBytes held, interpolated;
    held.pcm(1, 8820, 16).data16({11, 22});  // each frame 5 times
    interpolated.pcm(2, 32000, 16).data16({0, 0, 3200, -3200, 6400, -6400, 100, 100});
    for (const auto* w : {&held, &interpolated}) {
        auto whole = drain(*decoderFor(w->bytes), 2304);
        for (int32_t count : {1, 2, 3, 7}) {
            // Decoding uses a decoder up, so each request size starts on a fresh one over the same
            // bytes.
            auto pieces = drain(*decoderFor(w->bytes), count);
            ASSERT_EQ(pieces.size(), whole.size()) << count;
            for (size_t i = 0; i < whole.size(); ++i)
                ASSERT_TRUE(same(pieces[i], whole[i].left, whole[i].right)) << count << " frame " << i;
        }
    }
    auto d = decoderFor(held.bytes);
    StereoFrame out[8];
    EXPECT_EQ(d->decode(out, 3), 3);
    EXPECT_TRUE(same(out[2], 11, 11));
    // Ten frames exist in all. The first call took three of the five 11s, so this one gets 2 + 5 =
    // 7 although 8 were requested: out[1] is the last 11 and out[2] the first 22.
    EXPECT_EQ(d->decode(out, 8), 7);  // two more of the first frame, five of the second
    EXPECT_TRUE(same(out[1], 11, 11));
    EXPECT_TRUE(same(out[2], 22, 22));
    EXPECT_TRUE(same(out[6], 22, 22));
    EXPECT_EQ(d->decode(out, 8), 0);
}

TEST(WavDecoder, RatesThatDivideTheOutputRateRepeatAndOthersInterpolate) {
    const struct {
        int32_t rate;
        bool sample;
        Conversion conversion;
    } cases[] = {
        {44100, true, ConversionCopy},    {22050, true, ConversionRepeat}, {11025, true, ConversionRepeat},
        {14700, true, ConversionRepeat},  {8000, true, ConversionFilter},  {32000, true, ConversionFilter},
        {48000, true, ConversionFilter},  {96000, true, ConversionFilter}, {44100, false, ConversionCopy},
        {22050, false, ConversionFilter},
    };
    for (auto c : cases) EXPECT_EQ(conversionFor(c.rate, c.sample), c.conversion) << c.rate;

    // Filtered rates keep the length rule (N source frames give
    // ceil(N x 44100 / rate)) and pass a constant at its level once the
    // filter is clear of the edges; how they treat tones is measured over
    // real files (sound_quality_test.cpp).
    const struct {
        int32_t rate;
        int32_t frames;
        size_t heard;
    } filtered[] = {
        {33075, 400, 534},  // three quarters of the output rate
        {88200, 400, 200},  // twice it
        {47999, 400, 368},  // a step that never repeats: interpolated rows
    };
    for (const auto& f : filtered) {
        WaveBytes w;
        w.pcm(1, static_cast<uint32_t>(f.rate), 16)
            .data16(std::vector<int16_t>(static_cast<size_t>(f.frames), 1000));
        auto out = drain(*decoderFor(w.bytes), 64);
        ASSERT_EQ(out.size(), f.heard) << f.rate;
        for (size_t i = out.size() / 3; i < out.size() * 2 / 3; ++i)
            ASSERT_TRUE(same(out[i], 1000, 1000)) << f.rate << " frame " << i << ": " << out[i].left;
    }
}

// The pad byte after an odd chunk is 0 from most writers, a space from some,
// and missing from a few.
TEST(WavDecoder, ChunksBeforeTheDataAreWalkedOverWithOrWithoutPadBytes) {
    const struct {
        const char* name;
        bool padded;
        uint8_t pad;
    } cases[] = {{"zero pad bytes", true, 0}, {"space pad bytes", true, ' '}, {"no pad bytes", false, 0}};
    for (const auto& c : cases) {
        WaveBytes w;
        w.fmt(1, 1, 44100, 16, 2);                // an 18-byte fmt chunk with its cbSize field
        w.text("LIST").u32(3).u8(9).u8(9).u8(9);  // odd size
        if (c.padded) w.u8(c.pad);
        w.text("fact").u32(0);          // empty chunk
        w.text("bext").u32(1).u8('x');  // odd again, with a printable last byte
        if (c.padded) w.u8(c.pad);
        w.data16({-42, 42});
        auto d = decoderFor(w.bytes);
        ASSERT_TRUE(d) << c.name;
        auto frames = drain(*d, 16);
        ASSERT_EQ(frames.size(), 2u) << c.name;
        EXPECT_TRUE(same(frames[0], -42, -42)) << c.name;
        EXPECT_TRUE(same(frames[1], 42, 42)) << c.name;
    }
}

TEST(WavDecoder, WiderAndFloatSamplesKeepTheirTop16Bits) {
    WaveBytes pcm24, pcm32, float32, float64;
    pcm24.pcm(1, 44100, 24).data(9).u8(0xFF).u16(0x1234).u8(0x00).u16(0x8000).u8(0x80).u16(0x7FFF);
    pcm32.pcm(1, 44100, 32).data(8).u32(0x1234FFFFu).u32(0xFFFF0000u);
    auto bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return u;
    };
    float32.fmt(3, 2, 44100, 32).data(16).u32(bits(0.5f)).u32(bits(-1.0f)).u32(bits(2.0f)).u32(bits(NAN));
    double half = -0.25;
    uint64_t h;
    std::memcpy(&h, &half, 8);
    float64.fmt(3, 1, 44100, 64).data(8).u32(static_cast<uint32_t>(h)).u32(static_cast<uint32_t>(h >> 32));
    const struct {
        const char* name;
        const std::vector<uint8_t>& bytes;
        std::vector<StereoFrame> expected;
    } cases[] = {
        {"PCM 24", pcm24.bytes, {{0x1234, 0x1234}, {-32768, -32768}, {32767, 32767}}},
        {"PCM 32", pcm32.bytes, {{0x1234, 0x1234}, {-1, -1}}},
        {"float 32", float32.bytes, {{16384, -32768}, {32767, 0}}},  // clamped; NaN is silence
        {"float 64", float64.bytes, {{-8192, -8192}}},
    };
    for (const auto& c : cases) {
        auto frames = drain(*decoderFor(c.bytes), 16);
        ASSERT_EQ(frames.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < frames.size(); ++i)
            EXPECT_TRUE(same(frames[i], c.expected[i].left, c.expected[i].right)) << c.name << " " << i;
    }
}

TEST(WavDecoder, ManyChannelsFoldIntoLeftAndRightByTheirSpeakers) {
    // Quad without a mask: front left, front right, back left, back right.
    WaveBytes quad;
    quad.pcm(4, 44100, 16).data16({1000, 3000, 2000, 5000});
    auto q = drain(*decoderFor(quad.bytes), 4);
    ASSERT_EQ(q.size(), 1u);
    // Each side is the mean of its front and back speaker: (1000 + 2000) / 2 and (3000 + 5000) /
    // 2.
    EXPECT_TRUE(same(q[0], 1500, 4000));

    // An extensible 3-channel file naming front centre, low frequency and
    // back right: the centre feeds both sides, the low frequency neither.
    WaveBytes w;
    // The fmt size of 40 is 16 bytes of basic fields, the 2-byte extension size and the 22 bytes
    // it announces: 2 for valid bits, 4 for the speaker mask and 16 for the sub-format. A frame is
    // 3 channels x 2 bytes = 6.
    w.text("fmt ").u32(40).u16(0xFFFE).u16(3).u32(44100).u32(44100 * 6).u16(6).u16(16);
    w.u16(22).u16(16).u32(0x4 | 0x8 | 0x20);
    w.u16(1).u16(0).u16(0).u16(0x10).u8(0x80).u8(0).u8(0).u8(0xAA).u8(0).u8(0x38).u8(0x9B).u8(0x71);
    w.data16({1000, 30000, 2000});
    auto e = drain(*decoderFor(w.bytes), 4);
    ASSERT_EQ(e.size(), 1u);
    // The centre's weight is divided out again when nothing else feeds a side, so its level is
    // kept. On the right, 2707.1 / 1.7071 is about 1585.8, which is expected rounded to 1586 and
    // not truncated. The 30000 on the low frequency channel would show at once if it leaked into
    // either side.
    EXPECT_EQ(e[0].left, 1000);  // the centre alone
    // (0.7071 x 1000 + 2000) / 1.7071
    EXPECT_EQ(e[0].right, 1586);
}

TEST(WavDecoder, UnplayableFormatsGiveNoDecoderAndSayWhy) {
    auto riffWith = [](auto build) {
        WaveBytes w;
        build(w);
        return w.bytes;
    };
    const struct {
        std::vector<uint8_t> bytes;
        const char* problem;
    } cases[] = {
        {riffWith([](WaveBytes& w) {
             w.pcm(1, 44100, 12).data16({1, 2});
         }),
         "PCM 12-bit samples are not supported"},
        {riffWith([](WaveBytes& w) {
             w.pcm(1, 44100, 0).data16({1, 2});
         }),
         "PCM 0-bit samples are not supported"},
        {riffWith([](WaveBytes& w) {
             w.fmt(3, 1, 44100, 16).data16({1, 2});
         }),
         "float 16-bit samples are not supported"},
        {riffWith([](WaveBytes& w) {
             w.fmt(0x11, 1, 8000, 4, 4).data16({1, 2});
         }),
         "IMA ADPCM (format 0x0011) is not supported"},
        {riffWith([](WaveBytes& w) {
             w.fmt(0x1234, 1, 8000, 8).data16({1, 2});
         }),
         "format 0x1234 is not supported"},
        {riffWith([](WaveBytes& w) {
             w.pcm(0, 44100, 16).data16({1, 2});
         }),
         "0 channels are not supported (1 to 32)"},
        {riffWith([](WaveBytes& w) {
             w.pcm(33, 44100, 16).data16({1, 2});
         }),
         "33 channels are not supported (1 to 32)"},
        {riffWith([](WaveBytes& w) {
             w.pcm(1, 0, 16).data16({1, 2});
         }),
         "a rate of 0 Hz is not supported (1 to 768000)"},
        {riffWith([](WaveBytes& w) {
             w.pcm(1, 800000, 16).data16({1, 2});
         }),
         "a rate of 800000 Hz is not supported (1 to 768000)"},
        {riffWith([](WaveBytes& w) { w.fmt(0xFFFE, 1, 44100, 16, 2).data16({1}); }),
         "the WAVE_FORMAT_EXTENSIBLE fmt chunk is too short to name its sub-format"},
    };
    for (const auto& c : cases) {
        auto source = readerOver(c.bytes);
        std::string problem;
        EXPECT_FALSE(openDecoder(source, &problem)) << c.problem;
        EXPECT_EQ(problem, c.problem);
        EXPECT_TRUE(source);
    }
}

TEST(WavDecoder, DataChunkLongerThanTheSourcePlaysWhatIsThere) {
    WaveBytes w;
    // The ten bytes present make two whole 4-byte frames; the remaining two bytes hold a left
    // value without its right one and yield no frame.
    w.pcm(2, 44100, 16).data(4000).s16(1).s16(2).s16(3).s16(4).s16(5);  // a cut-off last frame
    auto d = decoderFor(w.bytes);
    ASSERT_TRUE(d);
    auto frames = drain(*d, 16);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(same(frames[1], 3, 4));

    // A size with the top bit set must not turn negative and play nothing.
    WaveBytes huge;
    // Read as a signed 32-bit number this size would be -16. Two bytes follow, and at one byte per
    // frame both must be heard.
    huge.pcm(1, 44100, 8).data(0xFFFFFFF0u).u8(255).u8(0);
    EXPECT_EQ(drain(*decoderFor(huge.bytes), 16).size(), 2u);
}

TEST(OpenDecoder, RefusesSourcesItCannotPlayAndLeavesThemWithTheCaller) {
    auto riffWith = [](auto build) {
        WaveBytes w;
        build(w);
        return w.bytes;
    };
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"three bytes", {'R', 'I', 'F'}},
        {"neither RIFF nor OggS", {'f', 'L', 'a', 'C', 0, 0, 0, 0}},
        {"header only", riffWith([](WaveBytes&) {})},
        {"ADPCM format", riffWith([](WaveBytes& w) {
             w.fmt(2, 1, 44100, 4).data16({1, 2});
         })},
        {"data before fmt", riffWith([](WaveBytes& w) { w.data16({1}).pcm(1, 44100, 16); })},
        {"no data chunk", riffWith([](WaveBytes& w) { w.pcm(1, 44100, 16).text("LIST").u32(0); })},
        {"fmt cut short", riffWith([](WaveBytes& w) { w.text("fmt ").u32(16).u16(1).u16(1); })},
        {"fmt smaller than its fields", riffWith([](WaveBytes& w) {
             w.text("fmt ").u32(14).u16(1).u16(1).u32(44100).u32(0).u16(2).u16(16).data16({1});
         })},
        {"chunk header cut short", riffWith([](WaveBytes& w) { w.pcm(1, 44100, 16).text("da"); })},
    };
    for (const auto& c : cases) {
        auto source = readerOver(c.bytes);
        EXPECT_FALSE(openDecoder(source)) << c.name;
        EXPECT_TRUE(source) << c.name;  // not released on refusal
    }
}

// Played silent without a word as the music; the phrase lets the game say why.
TEST(OpenDecoder, AnEmptyDataChunkGivesADecoderThatPlaysNothingAndSaysSo) {
    for (uint32_t bytes : {0u, 1u}) {  // no frame at all, or less than one 16-bit frame
        WaveBytes w;
        w.pcm(1, 44100, 16).data(bytes);
        if (bytes) w.u8(7);
        auto source = readerOver(w.bytes);
        std::string problem;
        auto d = openDecoder(source, &problem);
        ASSERT_TRUE(d) << bytes;
        EXPECT_EQ(problem, "it holds no sound (an empty data chunk)");
        EXPECT_EQ(d->problem, problem);
        EXPECT_TRUE(drain(*d, 16).empty());
    }
    std::string problem = "left over";
    std::vector<uint8_t> plays = constantSample(3, 9);
    auto source = readerOver(plays);
    EXPECT_TRUE(openDecoder(source, &problem));
    EXPECT_EQ(problem, "");
}

TEST(OpenDecoder, DamagedChunkSizeStaysInsideTheSample) {
    // Two samples side by side, as in a level's sample block. The first has a
    // chunk whose size reaches into the second, right onto its data chunk.
    WaveBytes second;
    second.pcm(1, 44100, 16).data16({7, 7, 7});
    // The first sample is 12 + 24 + 8 = 44 bytes long, ending right after its LIST header.
    // Skipping 36 more bytes leads to offset 80, exactly where the second sample's data chunk
    // starts.
    const uint32_t ontoNeighbourData = 12 + 24;  // its RIFF header and fmt chunk
    // The other sizes try the signed limits. Taken as signed, 0xFFFFFFF8 is -8, which would step
    // back over the LIST header just read and find the same chunk again without end.
    for (uint32_t damaged : {ontoNeighbourData, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFF8u}) {
        WaveBytes first;
        first.pcm(1, 44100, 16);
        first.text("LIST").u32(damaged);
        int32_t firstEnd = static_cast<int32_t>(first.bytes.size());
        std::vector<uint8_t> block = first.bytes;
        block.insert(block.end(), second.bytes.begin(), second.bytes.end());
        // The reader's end is the first sample's end although the block goes on behind it, so that
        // limit is what keeps the walk away from the neighbour.
        auto source = std::make_unique<Reader>(memoryReader(block.data(), firstEnd));
        EXPECT_FALSE(openDecoder(source)) << damaged;
        EXPECT_LE(source->position, firstEnd);
        if (damaged == ontoNeighbourData) {
            // Unbounded, the same walk would have played the neighbour.
            auto whole = readerOver(block);
            // This control case shows that the damaged size really does land on a playable data
            // chunk; without it the refusals above could pass for some other reason.
            EXPECT_TRUE(openDecoder(whole));
        }
    }
}

// The four-letter tag alone selects the Ogg decoder. What follows is filler that holds no stream,
// so the caller gets a decoder that reports two channels and ends at once, not a null pointer, and
// the second call must give 0 as well.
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
