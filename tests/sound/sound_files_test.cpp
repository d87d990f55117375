// The decoders over files made by sox and oggenc: every rate, channel count,
// bit depth, header and chunk layout in the manifest must play at the pitch
// and for the length that went in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "sound/ogg_decoder.h"
#include "sound/sound_info.h"
#include "sound/wav_decoder.h"
#include "tests/sound/sound_files.h"
#include "tests/sound/wave_bytes.h"

namespace {

// Both tolerances bound a ratio minus one. A 440 Hz tone may therefore measure about 437.8 to
// 442.2 Hz.
constexpr double PitchTolerance = 0.005;  // 0.5 %
constexpr double LengthTolerance = 0.005;

// The reader is a named local because openDecoder is handed it as an lvalue. Tests that need only
// the decoder leave problem null.
std::unique_ptr<SoundDecoder> open(const std::vector<uint8_t>& bytes, std::string* problem = nullptr) {
    auto source = readerOver(bytes);
    return openDecoder(source, problem);
}

// Rounds up, for a at least 0 and b above 0. 1000 frames at 48000 Hz become 44100000 / 48000 =
// 918.75 output frames, so the result is 919.
int64_t ceilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

// What the converters must give for the frames the file holds.
int64_t expectedFrames(SoundDecoder& d) {
    // The frame count is widened before it is multiplied, since a 32-bit product with 44100
    // overflows beyond 48695 frames.
    if (auto* w = dynamic_cast<WavDecoder*>(&d))
        return ceilDiv(int64_t{w->layout.frames()} * OutputRate, w->layout.sampleRate);
    // Each link is rounded up at its own rate before it is added, so a chain can total more than
    // one rounding of the whole would give. A decoder of neither type leaves 0.
    int64_t total = 0;
    if (auto* o = dynamic_cast<OggDecoder*>(&d))
        for (const VorbisLink& l : o->links) total += ceilDiv(l.frames * OutputRate, l.sampleRate);
    return total;
}

// Bit-exact, with no tolerance. The sizes are compared first because memcmp reads b for the length
// of a.
bool sameFrames(const std::vector<StereoFrame>& a, const std::vector<StereoFrame>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(StereoFrame)) == 0;
}

TEST(SoundFiles, EverySampleAndSongPlaysAtItsPitchAndForItsLength) {
    std::printf("%-30s %7s %3s %7s %9s %9s %9s %6s %6s\n", "file", "rate", "ch", "frames", "length %",
                "left %", "right %", "peak L", "peak R");
    // Counts the rows really tested, so that a manifest that is empty or failed to load cannot
    // pass.
    int32_t checked = 0;
    for (const SoundFileRow& row : soundFileRows()) {
        if (!row.problem.empty()) continue;
        SCOPED_TRACE(row.name);
        auto bytes = readSoundFile(row.name);
        // Starts as a non-empty text, so the check for "" passes only if openDecoder clears the
        // string on success.
        std::string problem = "unset";
        auto d = open(bytes, &problem);
        ASSERT_TRUE(d);
        EXPECT_EQ(problem, "");
        auto frames = decodeAll(*d);
        EXPECT_EQ(static_cast<int64_t>(frames.size()), expectedFrames(*d));
        // The exact count above rests on the header as the decoder parsed it; this one rests on
        // the manifest, so a misread rate or size shows up here. For a row of 0.5 s, 22100 frames
        // against 22050 give 0.0023, which passes.
        double lengthError = frames.size() / (row.seconds * OutputRate) - 1.0;
        EXPECT_LT(std::abs(lengthError), LengthTolerance);

        // The middle of the tone, clear of its ends.
        size_t from = frames.size() / 10, to = frames.size() - frames.size() / 10;
        // A tenth is cut from each end: 22050 frames are measured from 2205 up to 19845. Each side
        // has its own expected pitch, so swapped channels fail when the two pitches differ.
        double leftError = sineFrequency(frames, true, from, to) / row.leftHz - 1.0;
        double rightError = sineFrequency(frames, false, from, to) / row.rightHz - 1.0;
        EXPECT_LT(std::abs(leftError), PitchTolerance);
        EXPECT_LT(std::abs(rightError), PitchTolerance);
        double peakLeft = peakLevel(frames, true, from, to), peakRight = peakLevel(frames, false, from, to);
        // Lossy music may overshoot a little.
        double levelTolerance = row.music ? 0.08 : 0.03;
        // The tolerance scales with the row's peak: a peak of 0.5 allows 0.015 either way for WAVE
        // and 0.04 for music.
        EXPECT_NEAR(peakLeft, row.peak, row.peak * levelTolerance);
        EXPECT_NEAR(peakRight, row.peak, row.peak * levelTolerance);
        std::printf("%-30s %7d %3d %7zu %+9.4f %+9.4f %+9.4f %6.3f %6.3f\n", row.name.c_str(), row.rate,
                    row.channels, frames.size(), lengthError * 100, leftError * 100, rightError * 100,
                    peakLeft, peakRight);
        ++checked;
    }
    EXPECT_GE(checked, 30);
}

// The sox file with extra bytes put in before its data chunk.
std::vector<uint8_t> withChunkBeforeData(const std::vector<uint8_t>& wave,
                                         const std::vector<uint8_t>& chunk) {
    // The first chunk follows the 12 bytes of "RIFF", the size and "WAVE".
    size_t at = 12;
    while (at + 8 <= wave.size() && std::memcmp(&wave[at], "data", 4) != 0) {
        // The top byte is cast before its shift, because a value of 0x80 or more shifted by 24
        // would not fit a signed int.
        uint32_t size = wave[at + 4] | wave[at + 5] << 8 | wave[at + 6] << 16 |
                        static_cast<uint32_t>(wave[at + 7]) << 24;
        // Steps over the 8-byte chunk header, the body and the pad byte after an odd body: a chunk
        // of size 5 takes 14 bytes.
        at += 8 + size + (size & 1);
    }
    // The RIFF size at offset 4 is copied unchanged and does not count the inserted chunk, so the
    // variants also need a decoder that does not stop at that size.
    std::vector<uint8_t> out(wave.begin(), wave.begin() + static_cast<long>(at));
    out.insert(out.end(), chunk.begin(), chunk.end());
    out.insert(out.end(), wave.begin() + static_cast<long>(at), wave.end());
    return out;
}

// The same file with its plain fmt chunk written as WAVE_FORMAT_EXTENSIBLE,
// naming no speakers; empty when it is extensible already.
std::vector<uint8_t> asExtensible(const std::vector<uint8_t>& wave) {
    // The tag is little-endian, so 0xFE then 0xFF is 0xFFFE, the extensible tag. The fixed offsets
    // used here need a wave of at least 36 bytes.
    if (std::memcmp(&wave[12], "fmt ", 4) != 0 || (wave[20] == 0xFE && wave[21] == 0xFF)) return {};
    uint32_t oldSize = wave[16] | wave[17] << 8;
    WaveBytes fmt;
    // The WaveBytes constructor has already written a RIFF header; it is dropped because the
    // original's first 12 bytes are used instead.
    fmt.bytes.clear();
    // The 40 bytes are the tag (2), the copied fields (14), the extension size (2), valid bits
    // (2), speaker mask (4) and subformat (16). Adding a field means changing this number.
    fmt.text("fmt ").u32(40).u16(0xFFFE);
    fmt.bytes.insert(fmt.bytes.end(), wave.begin() + 22, wave.begin() + 36);  // channels .. bits
    // 22 counts what follows it: 2 + 4 + 16 bytes. The valid bits repeat the sample's bit depth
    // from offset 34.
    fmt.u16(22).u16(static_cast<uint16_t>(wave[34] | wave[35] << 8)).u32(0);
    // The old format tag moves into the first two bytes of the subformat, which is where a decoder
    // must now look to tell PCM from float.
    fmt.u8(wave[20]).u8(wave[21]).u16(0).u16(0).u16(0x10);
    for (uint8_t b : {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}) fmt.u8(b);
    std::vector<uint8_t> out(wave.begin(), wave.begin() + 12);
    out.insert(out.end(), fmt.bytes.begin(), fmt.bytes.end());
    // Resumes after the old fmt chunk: its body starts at 20, so a 16-byte one ends at 36.
    out.insert(out.end(), wave.begin() + 20 + static_cast<long>(oldSize), wave.end());
    return out;
}

// Decodes each playable WAVE file untouched, then requires every rewritten layout of it to decode
// to exactly the same frames.
TEST(SoundFiles, ChunkLayoutsAndHeaderFormsDoNotChangeWhatIsHeard) {
    // The size 5 covers "INFO" and 'x'; the last 0 is the pad byte outside it.
    const std::vector<uint8_t> oddPadded = {'L', 'I', 'S', 'T', 5, 0, 0, 0, 'I', 'N', 'F', 'O', 'x', 0};
    // Here the next chunk starts at once, at an odd distance. A walk that always skips a pad byte
    // would land on "ata" instead of "data".
    const std::vector<uint8_t> oddUnpadded(oddPadded.begin(), oddPadded.end() - 1);
    // A pad byte that is not zero, so a decoder cannot recognise padding by its value.
    std::vector<uint8_t> oddSpacePadded = oddPadded;
    oddSpacePadded.back() = ' ';  // as some writers pad
    // The even chunk must be passed without skipping a pad byte, or the walk is already off by one
    // when it reaches the odd chunk.
    const std::vector<uint8_t> evenThenOdd = {'J', 'U', 'N', 'K', 4, 0, 0, 0, 0,   0,   0,   0,
                                              'b', 'e', 'x', 't', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    for (const SoundFileRow& row : soundFileRows()) {
        if (row.music || !row.problem.empty()) continue;
        SCOPED_TRACE(row.name);
        auto original = readSoundFile(row.name);
        auto heard = decodeAll(*open(original));
        // Without this, variants that decode to nothing would match an empty original.
        ASSERT_FALSE(heard.empty());
        const struct {
            const char* layout;
            std::vector<uint8_t> bytes;
        } variants[] = {
            {"odd chunk with its pad byte", withChunkBeforeData(original, oddPadded)},
            {"odd chunk without a pad byte", withChunkBeforeData(original, oddUnpadded)},
            {"odd chunk with a space as its pad byte", withChunkBeforeData(original, oddSpacePadded)},
            {"even chunk, then odd with its pad byte", withChunkBeforeData(original, evenThenOdd)},
            {"extensible header", asExtensible(original)},
        };
        for (const auto& v : variants) {
            // asExtensible returns nothing for a file that is extensible already, so there is no
            // variant to try.
            if (v.bytes.empty()) continue;
            auto d = open(v.bytes);
            ASSERT_TRUE(d) << v.layout;
            EXPECT_TRUE(sameFrames(decodeAll(*d), heard)) << v.layout;
        }
    }
}

TEST(SoundFiles, UnsupportedFormatsPlayNothingAndSayWhichFormat) {
    int32_t checked = 0;
    for (const SoundFileRow& row : soundFileRows()) {
        if (row.problem.empty()) continue;
        std::string problem;
        auto d = open(readSoundFile(row.name), &problem);
        // A WAVE file gives no decoder; an Ogg one a decoder that plays nothing.
        EXPECT_EQ(d != nullptr, row.music) << row.name;
        if (d) {
            EXPECT_TRUE(decodeAll(*d).empty()) << row.name;
        }
        EXPECT_EQ(problem, row.problem) << row.name;
        // The description must report the same text as openDecoder, though it is reached through a
        // separate call.
        SoundDescription info = describeSound(readerOver(readSoundFile(row.name)));
        EXPECT_EQ(info.problem, row.problem) << row.name;
        ++checked;
    }
    EXPECT_GE(checked, 5);
}

TEST(SoundFiles, DescriptionsGiveFormatRateChannelsAndLength) {
    for (const SoundFileRow& row : soundFileRows()) {
        if (!row.problem.empty()) continue;
        SCOPED_TRACE(row.name);
        SoundDescription info = describeSound(readerOver(readSoundFile(row.name)));
        EXPECT_EQ(info.problem, "");
        EXPECT_EQ(info.sampleRate, row.rate);
        EXPECT_EQ(info.channels, row.channels);
        EXPECT_EQ(info.streams, 1);
        // One millisecond, about 44 frames at 44100 Hz.
        EXPECT_NEAR(info.seconds(), row.seconds, 0.001);
        if (row.music) {
            EXPECT_EQ(info.format, "Ogg Vorbis");
        } else {
            // The manifest rows give no format text to compare with; the table below pins the
            // exact wording for chosen files.
            EXPECT_FALSE(info.format.empty());
        }
    }
    const struct {
        const char* file;
        const char* format;
    } formats[] = {
        {"pcm8_11025_mono.wav", "PCM 8-bit"},
        {"pcm16_22050_quad_plain.wav", "PCM 16-bit"},
        {"pcm16_22050_quad.wav", "PCM 16-bit, extensible"},
        {"pcm24_44100_mono_plain.wav", "PCM 24-bit"},
        {"pcm32_44100_stereo.wav", "PCM 32-bit, extensible"},
        {"float64_22050_mono.wav", "float 64-bit"},
    };
    for (const auto& f : formats)
        EXPECT_EQ(describeSound(readerOver(readSoundFile(f.file))).format, f.format) << f.file;
}

TEST(SoundFiles, ChainedStreamsPlayOneAfterTheOther) {
    // The bytes and the decoder are temporaries that last to the end of the statement, so decoding
    // is finished before they go.
    auto first = decodeAll(*open(readSoundFile("music_48000_stereo.ogg")));
    auto second = decodeAll(*open(readSoundFile("music_32000_mono.ogg")));
    auto chainedBytes = readSoundFile("music_chained.ogg");
    auto chained = open(chainedBytes);
    ASSERT_TRUE(chained);
    // The reference cast throws if the decoder is not an OggDecoder, which fails the test instead
    // of reading a wrong type.
    EXPECT_EQ(dynamic_cast<OggDecoder&>(*chained).links.size(), 2u);
    // Through the mixer's request sizes: the second stream starts mid-buffer.
    auto heard = decodeAll(*chained);
    std::vector<StereoFrame> expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_TRUE(sameFrames(heard, expected)) << heard.size() << " frames, not " << expected.size();
    // Odd request sizes give the same.
    EXPECT_TRUE(sameFrames(decodeAll(*open(chainedBytes), 997), expected));
    // The description gives the first stream's rate, but its frames are summed over both streams
    // at their own rates: 24000 + 16000 = 40000, not a count at OutputRate.
    SoundDescription info = describeSound(readerOver(chainedBytes));
    EXPECT_EQ(info.streams, 2);
    EXPECT_EQ(info.sampleRate, 48000);
    EXPECT_EQ(info.frames, 48000 / 2 + 32000 / 2);
}

TEST(SoundFiles, AnId3TagBeforeTheFirstPageIsSkipped) {
    auto plain = decodeAll(*open(readSoundFile("music_44100_stereo.ogg")));
    auto tagged = decodeAll(*open(readSoundFile("music_id3.ogg")));
    // Two empty results would compare equal, so the plain file must be shown to play first.
    ASSERT_FALSE(plain.empty());
    EXPECT_TRUE(sameFrames(plain, tagged));
}

// A fixed 256 KiB arena held neither cover art nor tens of thousands of
// tags; the arena now grows to what the stream asks, and says when a stream
// asks for more than the limit.
TEST(SoundFiles, DecoderMemoryGrowsWithTheTagsUpToItsLimit) {
    // The tag counts are taken at 16 bytes a tag as a lower bound: 32765 tags need at least 524240
    // bytes.
    const struct {
        const char* file;
        size_t atLeast;
    } cases[] = {
        {"music_44100_stereo.ogg", VorbisArenaStart}, {"music_cover_1mb.ogg", 1 << 20},
        {"music_32765_tags.ogg", 32765 * 16},         {"music_40000_tags.ogg", 40000 * 16},
        {"music_44100_5.0.ogg", VorbisArenaStart},    {"music_48000_5.1.ogg", VorbisArenaStart},
    };
    for (const auto& c : cases) {
        auto d = open(readSoundFile(c.file));
        auto* ogg = dynamic_cast<OggDecoder*>(d.get());
        ASSERT_TRUE(ogg && ogg->vorbis) << c.file;
        EXPECT_GE(ogg->workBuffer.size(), c.atLeast) << c.file;
        EXPECT_LE(ogg->workBuffer.size(), static_cast<size_t>(VorbisArenaLimit)) << c.file;
    }
    // This file opened in the loop above under the default limit. Here the decoder is built
    // directly to pass a limit of 1 MiB, and the bytes are named so that they outlive it.
    auto bytes = readSoundFile("music_cover_1mb.ogg");
    OggDecoder limited(readerOver(bytes), 1 << 20);
    EXPECT_FALSE(limited.vorbis);
    EXPECT_EQ(limited.problem,
              "the Vorbis stream needs more than 1.0 MiB of decoder memory (its tags take 1.0 MiB)");
    // A decoder that failed to open must still accept decode calls and give 0 frames.
    StereoFrame out[16];
    EXPECT_EQ(limited.decode(out, 16), 0);
}

}  // namespace
