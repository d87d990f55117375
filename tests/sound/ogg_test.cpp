/*
 * Tones are synthesised, encoded to Ogg Vorbis in memory and decoded again through openDecoder, so
 * the results can be held against known samples. The encode and decodeAll helpers carry that round
 * trip, and rms measures the level of what comes out. Other tests damage the encoded bytes first
 * and expect a short stream or silence. The last one sends a file through play and fillBuffer and
 * compares it with a direct decode of the same bytes, which needs the shared channel table emptied
 * first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "sound/mixer.h"
#include "sound/ogg_decoder.h"
#include "tests/sound/wave_bytes.h"
#include "tools/oggenc/oggenc.h"

namespace {

// The encoder takes a count of frames, not samples, hence the division by channels. EXPECT is used
// because ASSERT cannot return from a function that yields a value.
std::vector<uint8_t> encode(const std::vector<int16_t>& samples, int32_t channels) {
    std::vector<uint8_t> ogg;
    std::string message;
    EXPECT_TRUE(encodeOggVorbis(samples.data(), static_cast<int64_t>(samples.size() / channels), channels,
                                44100, 0.4f, ogg, message))
        << message;
    return ogg;
}

// A block may come back short, so only the got frames are kept; a return of 0 ends the stream.
std::vector<StereoFrame> decodeAll(SoundDecoder& d, int32_t count) {
    std::vector<StereoFrame> all;
    std::vector<StereoFrame> buffer(static_cast<size_t>(count));
    while (int32_t got = d.decode(buffer.data(), count)) {
        all.insert(all.end(), buffer.begin(), buffer.begin() + got);
        // Stops a decoder that never reports its end from looping until memory runs out.
        if (all.size() > 10000000) break;
    }
    return all;
}

// Covers frames [from, to) of one side; to must be greater than from and within the vector.
double rms(const std::vector<StereoFrame>& f, bool left, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) {
        double v = left ? f[i].left : f[i].right;
        sum += v * v;
    }
    return std::sqrt(sum / static_cast<double>(to - from));
}

TEST(OggDecoder, DecodesARealStreamToItsLengthAndLevel) {
    const int64_t frames = 44100;
    auto tone = synthesiseTone(frames, 44100, 440.0f, 0.5f);
    auto ogg = encode(tone, 2);
    ASSERT_GT(ogg.size(), 100u);
    auto source = readerOver(ogg);
    auto d = openDecoder(source);
    ASSERT_TRUE(d);
    auto* vorbis = dynamic_cast<OggDecoder*>(d.get());
    ASSERT_TRUE(vorbis && vorbis->vorbis);
    EXPECT_EQ(vorbis->workBuffer.size(), static_cast<size_t>(VorbisArenaStart));  // enough for plain stereo

    // Asked for more than one page at a time, the decoder loops until filled.
    auto out = decodeAll(*d, 2304);
    EXPECT_EQ(out.size(), static_cast<size_t>(frames));
    // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt 2 of full scale.
    double expected = 32767.0 * 0.5 / std::sqrt(2.0);
    // Leaves out the first and last 4410 frames, a tenth of a second each. Expected is about
    // 11585, so the tolerance is about 579.
    EXPECT_NEAR(rms(out, true, 4410, 39690), expected, expected * 0.05);
    EXPECT_NEAR(rms(out, false, 4410, 39690), expected, expected * 0.05);
    // The decoded wave follows the one encoded, sample for sample, closely.
    double error = 0;
    // The tone is interleaved, so its left sample for frame i is at i * 2.
    for (size_t i = 4410; i < 39690; ++i) error += std::abs(out[i].left - tone[i * 2]);
    EXPECT_LT(error / (39690 - 4410), 400.0);
    // Asking again after the end must keep giving 0.
    EXPECT_EQ(d->decode(out.data(), 16), 0);
}

TEST(OggDecoder, MonoStreamComesOutOnBothSides) {
    auto stereo = synthesiseTone(8000, 44100, 300.0f, 0.3f);
    std::vector<int16_t> mono;
    // Takes the left sample of each pair, leaving 8000 mono values.
    for (size_t i = 0; i < stereo.size(); i += 2) mono.push_back(stereo[i]);
    auto ogg = encode(mono, 1);
    auto source = readerOver(ogg);
    auto d = openDecoder(source);
    ASSERT_TRUE(d);
    auto out = decodeAll(*d, 1000);
    EXPECT_EQ(out.size(), 8000u);
    int differing = 0;
    for (auto f : out) differing += f.left != f.right;
    EXPECT_EQ(differing, 0);
}

TEST(OggDecoder, DamagedStreamStopsWithoutReadingPastItsEnd) {
    auto ogg = encode(synthesiseTone(20000, 44100, 500.0f, 0.5f), 2);
    // Cut short after the headers, and with its audio scrambled.
    std::vector<uint8_t> cut(ogg.begin(), ogg.begin() + static_cast<long>(ogg.size() / 2));
    std::vector<uint8_t> scrambled = ogg;
    // XOR with a nonzero value changes every byte it touches.
    for (size_t i = ogg.size() / 3; i < ogg.size(); i += 7) scrambled[i] ^= 0x5A;
    for (const auto* bytes : {&cut, &scrambled}) {
        auto source = readerOver(*bytes);
        auto d = openDecoder(source);
        ASSERT_TRUE(d);
        auto out = decodeAll(*d, 2304);
        EXPECT_LT(out.size(), 20000u);
    }
}

// The comment header's lengths come straight from the file; the library
// trusts them, so damaged ones must be refused before it sees them.
TEST(OggDecoder, DamagedCommentLengthsAreRefusedNotTrusted) {
    auto ogg = encode(synthesiseTone(4000, 44100, 500.0f, 0.5f), 2);
    const uint8_t tag[] = {3, 'v', 'o', 'r', 'b', 'i', 's'};
    auto at = std::search(ogg.begin(), ogg.end(), std::begin(tag), std::end(tag));
    ASSERT_NE(at, ogg.end());
    const size_t vendorField = static_cast<size_t>(at - ogg.begin()) + 7;
    // Little-endian; the two low bytes are enough for a vendor string under 65536 bytes.
    uint32_t vendorLength = ogg[vendorField] | ogg[vendorField + 1] << 8;
    const size_t countField = vendorField + 4 + vendorLength;
    auto put32 = [](std::vector<uint8_t>& b, size_t i, uint32_t v) {
        for (int k = 0; k < 4; ++k) b[i + k] = static_cast<uint8_t>(v >> (8 * k));
    };
    // Each comment has a four-byte length, so a count of 0x40000000 needs 2^32 bytes, which wraps
    // to 0 in 32 bits.
    const struct {
        const char* name;
        size_t field;
        uint32_t value;
    } cases[] = {
        {"vendor length -1", vendorField, 0xFFFFFFFFu},
        {"vendor length past the packet", vendorField, 100000},
        {"comment count that overflows", countField, 0x40000000u},
        {"comment count past the packet", countField, 5000},
        {"first comment length -1", countField + 4, 0xFFFFFFFFu},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> damaged = ogg;
        // With a count of 0 no comment length would be read, so one comment is declared first.
        if (c.field == countField + 4) put32(damaged, countField, 1);
        put32(damaged, c.field, c.value);
        auto source = readerOver(damaged);
        auto d = openDecoder(source);
        ASSERT_TRUE(d) << c.name;
        // A refused stream still yields a decoder object, but one with no vorbis handle that
        // decodes nothing.
        EXPECT_FALSE(dynamic_cast<OggDecoder&>(*d).vorbis) << c.name;
        StereoFrame out[64];
        EXPECT_EQ(d->decode(out, 64), 0) << c.name;
    }
}

TEST(OggDecoder, MusicFromAFileFadesInThenPassesTheMixerBitForBit) {
    auto ogg = encode(synthesiseTone(6000, 44100, 660.0f, 0.9f), 2);
    std::string name = writeFile("music.ogg", ogg);

    auto reference = readerOver(ogg);
    auto direct = openDecoder(reference);
    ASSERT_TRUE(direct);
    auto expected = decodeAll(*direct, 2304);
    ASSERT_EQ(expected.size(), 6000u);

    freeChannels();
    auto file = std::make_unique<Reader>();
    ASSERT_TRUE(openReader(*file, name.c_str()));
    ASSERT_TRUE(play(std::move(file), {}, 1.0f, 1));
    std::vector<StereoFrame> mixed;
    // At 2304 frames a buffer, 6000 frames end 1392 into the third; the fourth mix finds the sound
    // dry and removes its channel.
    for (int b = 0; b < 4; ++b) {
        std::vector<StereoFrame> out(framesPerBuffer);
        fillBuffer(out.data());
        mixed.insert(mixed.end(), out.begin(), out.end());
    }
    EXPECT_EQ(channelTable.count, 0);
    // Faded in over its first frames, then bit for bit.
    for (size_t i = 0; i < FadeFrames; ++i) {
        ASSERT_LE(std::abs(mixed[i].left), std::abs(expected[i].left)) << i;
        // The fade may shrink a sample but not flip its sign.
        ASSERT_GE(mixed[i].left * expected[i].left, 0) << i;
    }
    for (size_t i = FadeFrames; i < expected.size(); ++i) {
        ASSERT_EQ(mixed[i].left, expected[i].left) << i;
        ASSERT_EQ(mixed[i].right, expected[i].right) << i;
    }
    for (size_t i = expected.size(); i < mixed.size(); ++i)
        ASSERT_TRUE(mixed[i].left == 0 && mixed[i].right == 0);
}

}  // namespace
