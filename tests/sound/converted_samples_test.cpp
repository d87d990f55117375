// Level samples that go through the band-limited filter are converted once
// and their frames shared by every channel that plays them; what is heard is
// what the filter gives, bit for bit.
#include <gtest/gtest.h>

#include <vector>

#include "sound/converted_samples.h"
#include "sound/mixer.h"
#include "tests/sound/sound_files.h"
#include "tests/sound/wave_bytes.h"

namespace {

// Plays sound bytes through the mixer, looks at which decoder each channel was given, and compares
// the frames that decoder holds or yields with those of a freshly opened streaming decoder. The
// channel table and the cache behind convertedSamples() outlast a single test, so the fixture
// empties both before and after each one. The budget test needs neither: it builds a small cache
// of its own and holds a shared pointer where a channel's decoder would.
class ConvertedSamples : public ::testing::Test {
protected:
    void SetUp() override {
        // Channels go first, because their decoders share ownership of the converted frames; after
        // that the cache's own hold is the last to go.
        freeChannels();
        convertedSamples().clear();
    }
    void TearDown() override { SetUp(); }
};

// What a decoder of its own gives for the bytes: the streaming filter.
std::vector<StereoFrame> streamed(const std::vector<uint8_t>& bytes, SoundKind kind = SoundKindSample) {
    auto source = readerOver(bytes);
    auto decoder = openDecoder(source, nullptr, kind);
    // Bytes that open no decoder give an empty list, so callers check a size or a live channel as
    // well as equality.
    return decoder ? decodeAll(*decoder) : std::vector<StereoFrame>{};
}

bool sameFrames(const std::vector<StereoFrame>& a, const std::vector<StereoFrame>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].left != b[i].left || a[i].right != b[i].right) return false;
    return true;
}

// Null means either that play gave no channel or that the channel streams; a test that expects
// streaming has to check the channel itself first.
const ConvertedSampleDecoder* convertedOf(const SoundChannel* channel) {
    return channel ? dynamic_cast<const ConvertedSampleDecoder*>(channel->decoder.get()) : nullptr;
}

TEST_F(ConvertedSamples, ASampleOnEveryChannelIsConvertedOnceIntoWhatTheFilterGives) {
    std::vector<uint8_t> bytes = readSoundFile("pcm16_48000_stereo.wav");
    std::vector<StereoFrame> expected = streamed(bytes);
    // 24000 source frames at 48000 Hz become 24000 x 44100 / 48000 = 22050 at the output rate.
    ASSERT_EQ(expected.size(), 22050u);  // half a second

    const ConvertedSampleDecoder* first = nullptr;
    for (int32_t c = 0; c < maxChannels; ++c) {
        const ConvertedSampleDecoder* d = convertedOf(play(readerOver(bytes), {}, 1.0f, SoundPositional));
        ASSERT_TRUE(d) << c;
        if (!first) first = d;
        // Comparing addresses, not contents, proves the sharing: a second conversion would give
        // equal frames in another vector.
        EXPECT_EQ(d->frames.get(), first->frames.get()) << c;
    }
    EXPECT_TRUE(sameFrames(*first->frames, expected));
    // Counted once, though maxChannels channels hold the frames.
    EXPECT_EQ(convertedSamples().framesHeld(), 22050);

    // Played out and started again, it is not converted again.
    const std::vector<StereoFrame>* frames = first->frames.get();
    std::vector<StereoFrame> out(framesPerBuffer);
    while (channelTable.count > 0) fillBuffer(out.data());
    const ConvertedSampleDecoder* again = convertedOf(play(readerOver(bytes), {}, 1.0f, 0));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->frames.get(), frames);
    EXPECT_EQ(convertedSamples().framesHeld(), 22050);
}

TEST_F(ConvertedSamples, OnlyLevelSamplesThatGoThroughTheFilterAreConverted) {
    WaveBytes tooLong;  // converts to more than MostConvertedFrames
    // 300000 mono frames at 48000 Hz would convert to 275625.
    tooLong.pcm(1, 48000, 16).data16(std::vector<int16_t>(300000, 1000));
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t flags;
        bool converted;
    } cases[] = {
        {"16-bit 48 kHz WAVE", readSoundFile("pcm16_48000_stereo.wav"), 0, true},
        {"24-bit 48 kHz WAVE, positional", readSoundFile("pcm24_48000_stereo.wav"), SoundPositional, true},
        {"96 kHz mono WAVE", readSoundFile("pcm16_96000_mono.wav"), 0, true},
        {"32 kHz mono float WAVE", readSoundFile("float32_32000_mono.wav"), 0, true},
        {"48 kHz Ogg", readSoundFile("music_48000_stereo.ogg"), 0, true},
        {"22050 Hz Ogg (Ogg samples are filtered at every rate)", readSoundFile("music_22050_stereo.ogg"), 0,
         true},
        {"22050 Hz WAVE: repeated frames", readSoundFile("pcm16_22050_stereo.wav"), 0, false},
        {"44100 Hz WAVE: copied", readSoundFile("pcm16_44100_stereo.wav"), 0, false},
        {"44100 Hz Ogg", readSoundFile("music_44100_stereo.ogg"), 0, false},
        {"48 kHz WAVE as the music: streamed", readSoundFile("pcm16_48000_stereo.wav"), SoundMusic, false},
        {"48 kHz WAVE too long to convert", tooLong.bytes, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from zero, so the count of frames held below belongs to this case
        // alone.
        convertedSamples().clear();
        SoundChannel* channel = play(readerOver(c.bytes), {}, 1.0f, c.flags);
        ASSERT_TRUE(channel && channel->alive);
        EXPECT_EQ(convertedOf(channel) != nullptr, c.converted);
        // Drains the decoder directly instead of mixing, so volume and position cannot alter the
        // frames compared.
        std::vector<StereoFrame> heard = decodeAll(*channel->decoder);
        // The reference is opened as the same kind of sound, because the kind can change how a
        // rate is converted.
        EXPECT_TRUE(
            sameFrames(heard, streamed(c.bytes, c.flags & SoundMusic ? SoundKindMusic : SoundKindSample)));
        EXPECT_EQ(convertedSamples().framesHeld(), c.converted ? static_cast<int64_t>(heard.size()) : 0);
        freeChannels();
    }

    // A sample read from a file is not a level's: it streams.
    std::string name = writeFile("sample_48000.wav", readSoundFile("pcm16_48000_stereo.wav"));
    // The same bytes were converted in the first case above, so only where they are read from
    // differs here.
    auto file = std::make_unique<Reader>();
    ASSERT_TRUE(openReader(*file, name.c_str()));
    SoundChannel* channel = play(std::move(file), {}, 1.0f, 0);
    ASSERT_TRUE(channel && channel->alive);
    EXPECT_FALSE(convertedOf(channel));
}

TEST_F(ConvertedSamples, SamplesAreKnownByTheirBytesWhereverTheyLie) {
    std::vector<uint8_t> here = readSoundFile("pcm16_48000_stereo.wav");
    std::vector<uint8_t> there = here;  // the same bytes elsewhere: another level's copy
    std::vector<uint8_t> changed = here;
    // Flips one bit and leaves the header alone, so a key made from the length or the format would
    // take the two for one sample.
    changed[changed.size() / 2] ^= 0x40;  // one sample of the data, the length the same

    const ConvertedSampleDecoder* a = convertedOf(play(readerOver(here), {}, 1.0f, 0));
    const ConvertedSampleDecoder* b = convertedOf(play(readerOver(there), {}, 1.0f, 0));
    const ConvertedSampleDecoder* c = convertedOf(play(readerOver(changed), {}, 1.0f, 0));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->frames.get(), b->frames.get());
    EXPECT_NE(a->frames.get(), c->frames.get());
    EXPECT_TRUE(sameFrames(*c->frames, streamed(changed)));
    // Shows that the flipped bit survives the filter; without this, the check against the changed
    // bytes' own stream could pass on identical sound.
    EXPECT_FALSE(sameFrames(*c->frames, *a->frames));
    // Three channels but two distinct contents, hence two entries.
    EXPECT_EQ(convertedSamples().framesHeld(), 2 * 22050);
}

// The budget: a sample that a channel plays is kept; one that none plays is
// dropped to make room.
TEST(ConvertedSampleCache, MakesRoomByDroppingOnlySamplesNoChannelPlays) {
    auto frames = [](size_t n) { return std::make_shared<const std::vector<StereoFrame>>(n); };
    const uint8_t bytes[] = {1, 2, 3};
    // A and B start at the same address with different lengths; C has A's length but another byte.
    auto keyA = ConvertedSampleCache::keyOf(bytes, 1), keyB = ConvertedSampleCache::keyOf(bytes, 2);
    auto keyC = ConvertedSampleCache::keyOf(bytes + 1, 1);
    EXPECT_NE(keyA, keyC);

    ConvertedSampleCache cache(1000);
    ConvertedFrames playing = frames(600);
    ASSERT_TRUE(cache.makeRoom(600));
    cache.add(keyA, playing);
    ASSERT_TRUE(cache.makeRoom(300));
    // The cache is the only owner of B's frames, which makes B the one that may be dropped.
    cache.add(keyB, frames(300));
    EXPECT_EQ(cache.framesHeld(), 900);

    // Room is made as far as possible even when the answer is no: 900 + 500 exceeds 1000, and
    // without B 600 + 500 still does.
    EXPECT_FALSE(cache.makeRoom(500));  // B goes, A is played: 600 + 500 do not fit
    EXPECT_FALSE(cache.find(keyB));
    EXPECT_EQ(cache.find(keyA), playing);
    EXPECT_EQ(cache.framesHeld(), 600);
    // 600 + 400 is exactly the budget, which still fits.
    EXPECT_TRUE(cache.makeRoom(400));

    playing.reset();  // its channel ended
    EXPECT_TRUE(cache.makeRoom(500));
    EXPECT_FALSE(cache.find(keyA));
    // Making room reserves nothing; the count rises only when frames are added.
    EXPECT_EQ(cache.framesHeld(), 0);
}

}  // namespace
