#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "sound/listener.h"
#include "sound/mixer.h"
#include "tests/sound/wave_bytes.h"

namespace {

using Buffer = std::array<StereoFrame, framesPerBuffer>;

class Mixer : public ::testing::Test {
protected:
    void SetUp() override {
        freeChannels();
        listenerMatrix = identity();
    }
    void TearDown() override {
        pauseMixer(false);
        setMusicVolume(1.0f);
        setEffectsVolume(1.0f);
        freeChannels();
    }

    // Keeps the sample bytes alive as long as the channel reads them.
    SoundChannel* playBytes(std::vector<uint8_t> bytes, vec3 position = {}, float volume = 1.0f,
                            int32_t flags = 0) {
        samples.push_back(std::make_unique<std::vector<uint8_t>>(std::move(bytes)));
        return play(readerOver(*samples.back()), position, volume, flags);
    }

    Buffer mix() {
        Buffer out;
        out.fill(StereoFrame{12345, 12345});  // fillBuffer must write every frame
        fillBuffer(out.data());
        return out;
    }

    std::vector<std::unique_ptr<std::vector<uint8_t>>> samples;
};

int32_t countFrames(const Buffer& b, int16_t left, int16_t right, int32_t from = 0, int32_t to = framesPerBuffer) {
    int32_t n = 0;
    for (int32_t i = from; i < to; ++i) n += b[i].left == left && b[i].right == right;
    return n;
}

TEST_F(Mixer, ShortSoundPlaysThenOneSilentBufferThenIsGone) {
    WaveBytes w;
    std::vector<int16_t> values;
    for (int i = 0; i < 200; ++i) values.push_back(static_cast<int16_t>(i % 2 ? -32768 + i : 32767 - i));
    w.pcm(2, 44100, 16).data16(values);  // 100 stereo frames, full range
    SoundChannel* c = playBytes(w.bytes);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->alive);

    Buffer first = mix();
    for (int i = 0; i < 100; ++i) {
        // Not positional at volume 1: bit for bit.
        ASSERT_EQ(first[i].left, values[i * 2]) << i;
        ASSERT_EQ(first[i].right, values[i * 2 + 1]) << i;
    }
    EXPECT_EQ(countFrames(first, 0, 0, 100), framesPerBuffer - 100);
    ASSERT_EQ(channelTable.count, 1);
    EXPECT_TRUE(c->alive);

    EXPECT_EQ(countFrames(mix(), 0, 0), framesPerBuffer);
    EXPECT_EQ(channelTable.count, 0);
    EXPECT_EQ(countFrames(mix(), 0, 0), framesPerBuffer);
}

TEST_F(Mixer, ThePlayersVolumesScaleTheMusicAndTheEffectsApart) {
    WaveBytes w;
    std::vector<int16_t> values(200, 20000);
    w.pcm(2, 44100, 16).data16(values);
    ASSERT_TRUE(playBytes(w.bytes, {}, 1.0f, SoundMusic));
    ASSERT_TRUE(playBytes(w.bytes, {}, 1.0f, 0));
    setMusicVolume(0.5f);
    setEffectsVolume(0.25f);
    Buffer out = mix();
    setMusicVolume(1.0f);
    setEffectsVolume(1.0f);
    EXPECT_EQ(out[0].left, 10000 + 5000);
    EXPECT_EQ(out[99].right, 10000 + 5000);
}

TEST_F(Mixer, PausedItWritesSilenceAndEverySoundResumesWhereItStood) {
    WaveBytes w;
    std::vector<int16_t> values;
    for (int i = 0; i < framesPerBuffer * 4; ++i) values.push_back(static_cast<int16_t>(i * 7 - 20000));
    w.pcm(2, 44100, 16).data16(values);  // two buffers of stereo frames, each frame different
    ASSERT_TRUE(playBytes(w.bytes));

    Buffer first = mix();
    pauseMixer(true);
    EXPECT_TRUE(mixerPaused());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(countFrames(mix(), 0, 0), framesPerBuffer);
    EXPECT_EQ(channelTable.count, 1);
    pauseMixer(false);
    Buffer second = mix();
    for (int i = 0; i < framesPerBuffer; ++i) {
        ASSERT_EQ(first[i].left, values[i * 2]) << i;
        ASSERT_EQ(second[i].left, values[(framesPerBuffer + i) * 2]) << i;
        ASSERT_EQ(second[i].right, values[(framesPerBuffer + i) * 2 + 1]) << i;
    }
}

TEST_F(Mixer, ThirtyThirdSoundIsRefusedUntilOneEnds) {
    playBytes(constantSample(10, 1));  // ends within the first buffer
    for (int i = 1; i < maxChannels; ++i) ASSERT_TRUE(playBytes(constantSample(3 * framesPerBuffer, 1)));
    ASSERT_EQ(channelTable.count, maxChannels);

    // The refused sound's file Reader is closed, not leaked.
    std::string name = writeFile("refused.wav", constantSample(10, 1));
    auto file = std::make_unique<Reader>();
    ASSERT_TRUE(openReader(*file, name.c_str()));
    EXPECT_TRUE(fileInUse(name));
    EXPECT_EQ(play(std::move(file), {}, 1.0f, 0), nullptr);
    EXPECT_FALSE(fileInUse(name));
    EXPECT_EQ(channelTable.count, maxChannels);

    mix();  // the short one runs dry here
    EXPECT_EQ(channelTable.count, maxChannels);
    EXPECT_FALSE(playBytes(constantSample(10, 1)));
    mix();  // ... and is removed here
    EXPECT_EQ(channelTable.count, maxChannels - 1);
    EXPECT_TRUE(playBytes(constantSample(10, 1)));
}

TEST_F(Mixer, UnreadableSourceReleasesItsFileAtOnceAndLeavesAtTheNextMix) {
    std::string name = writeFile("not-a-sound.bin", {'J', 'U', 'N', 'K', 1, 2, 3, 4});
    auto file = std::make_unique<Reader>();
    ASSERT_TRUE(openReader(*file, name.c_str()));
    SoundChannel* c = play(std::move(file), {}, 1.0f, 0);
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->alive);
    EXPECT_FALSE(c->decoder);
    EXPECT_FALSE(fileInUse(name));
    EXPECT_EQ(channelTable.count, 1);
    EXPECT_EQ(countFrames(mix(), 0, 0), framesPerBuffer);
    EXPECT_EQ(channelTable.count, 0);

    EXPECT_EQ(play(nullptr, {}, 1.0f, 0), nullptr);
    EXPECT_EQ(channelTable.count, 0);
}

TEST_F(Mixer, EndedChannelsAreReplacedByTheLastEntry) {
    // Dead, live, dead, live, dead: every removal must re-examine its slot.
    std::vector<SoundChannel*> c;
    for (int i = 0; i < 5; ++i)
        c.push_back(playBytes(i % 2 ? constantSample(5000, 2) : std::vector<uint8_t>{'n', 'o', 'p', 'e'}));
    SoundChannel* live1 = c[1];
    SoundChannel* live2 = c[3];
    ASSERT_TRUE(live1 && live2);
    mix();
    ASSERT_EQ(channelTable.count, 2);
    // Slot 0 was dead; the last entry (dead too) moved in and went, then live2.
    EXPECT_EQ(channelTable.slots[0].get(), live2);
    EXPECT_EQ(channelTable.slots[1].get(), live1);
    EXPECT_FALSE(channelTable.slots[2]);
}

TEST_F(Mixer, SumsClampInsteadOfWrapping) {
    playBytes(constantSample(10, 32767));
    playBytes(constantSample(10, 32767));
    playBytes(constantSample(20, -32768));
    playBytes(constantSample(20, -32768));
    playBytes(constantSample(20, -32768));
    Buffer out = mix();
    // 10 frames of 2 x 32767 - 3 x 32768, then 10 of 3 x -32768.
    EXPECT_EQ(countFrames(out, -32768, -32768, 0, 20), 20);
    freeChannels();
    playBytes(constantSample(10, 32767));
    playBytes(constantSample(10, 32767));
    EXPECT_EQ(countFrames(mix(), 32767, 32767, 0, 10), 10);
    freeChannels();
    playBytes(constantSample(10, 20000));
    playBytes(constantSample(10, -5000));
    EXPECT_EQ(countFrames(mix(), 15000, 15000, 0, 10), 10);
}

TEST_F(Mixer, SpatialGainsFollowDistanceAndTheListenersRightAxis) {
    mat4 turned = identity();
    turned.rotateY(1.5707964f);  // right axis now points along -z or +z
    vec3 right = {turned[0], turned[1], turned[2]};
    const struct {
        const char* name;
        mat4 listener;
        vec3 position;
        int32_t flags;
        float left, right, distance;
    } cases[] = {
        {"not positional, far away", identity(), {90000, 0, 0}, 1, 1, 1, 1},
        {"at the listener", identity(), {0, 0, 0}, SoundPositional, 1, 1, 1},
        {"on the right axis", identity(), {2560, 0, 0}, SoundPositional, 0, 0.75f, 0.75f},
        {"against the right axis", identity(), {-2560, 0, 0}, SoundPositional, 0.75f, 0, 0.75f},
        {"ahead", identity(), {0, 0, -2560}, SoundPositional, 0.75f, 0.75f, 0.75f},
        {"above", identity(), {0, -2560, 0}, SoundPositional, 0.75f, 0.75f, 0.75f},
        {"at the hearing range", identity(), {5120, 0, 0}, SoundPositional, 0, 0, 0},
        {"beyond it", identity(), {0, 6000, 0}, SoundPositional, 0, 0, 0},
        {"turned listener", turned, right * 2560.0f, SoundPositional, 0, 0.75f, 0.75f},
    };
    for (const auto& c : cases) {
        listenerMatrix = c.listener;
        SoundChannel ch;
        ch.position = c.position;
        ch.flags = c.flags;
        SpatialGains g = spatialGains(ch);
        EXPECT_NEAR(g.left, c.left, 1e-6f) << c.name;
        EXPECT_NEAR(g.right, c.right, 1e-6f) << c.name;
        EXPECT_FLOAT_EQ(g.distance, c.distance) << c.name;
    }
    // Against a moved listener, only the difference counts.
    listenerMatrix = identity();
    listenerMatrix.translate({1000, 2000, 3000});
    SoundChannel ch;
    ch.position = {3560, 2000, 3000};
    ch.flags = SoundPositional;
    SpatialGains g = spatialGains(ch);
    EXPECT_EQ(g.left, 0.0f);
    EXPECT_EQ(g.right, 0.75f);
}

TEST_F(Mixer, PositionalSoundIsPannedAndScaledWithItsVolume) {
    SoundChannel* c = playBytes(constantSample(10, -30001), {2560, 0, 0}, 0.5f, SoundPositional);
    ASSERT_TRUE(c);
    Buffer out = mix();
    // 0.75 x 0.5 of -30001, truncated toward zero.
    EXPECT_EQ(countFrames(out, 0, -11250, 0, 10), 10);
    EXPECT_EQ(countFrames(out, 0, 0, 10), framesPerBuffer - 10);

    // A quieter non-positional sound is scaled on both sides alike.
    freeChannels();
    playBytes(constantSample(10, -3), {}, 0.5f, 1);
    EXPECT_EQ(countFrames(mix(), -1, -1, 0, 10), 10);
}

TEST_F(Mixer, OutOfEarshotSoundIsSilentButPlaysToItsEnd) {
    // 3000 frames: one full buffer and 696 frames of the next.
    SoundChannel* c = playBytes(constantSample(3000, 20000), {6000, 0, 0}, 1.0f, SoundPositional);
    ASSERT_TRUE(c);
    EXPECT_EQ(countFrames(mix(), 0, 0), framesPerBuffer);
    EXPECT_EQ(channelTable.count, 1);
    EXPECT_TRUE(c->alive);
    EXPECT_EQ(countFrames(mix(), 0, 0), framesPerBuffer);
    EXPECT_EQ(channelTable.count, 1);
    mix();
    EXPECT_EQ(channelTable.count, 0);
}

// The largest step between neighbouring frames of one side.
int32_t largestStep(const Buffer& b, bool left) {
    int32_t step = 0;
    for (int32_t i = 1; i < framesPerBuffer; ++i) {
        int32_t a = left ? b[i - 1].left : b[i - 1].right, c = left ? b[i].left : b[i].right;
        step = std::max(step, std::abs(c - a));
    }
    return step;
}

// A constant sample shows the gain itself: a change moves frame by frame
// over one mix, and once at rest the Part's truncated gains hold exactly.
TEST_F(Mixer, GainChangesAreRampedOverOneMixAndExactAtRest) {
    const int16_t level = 20000;
    const struct {
        const char* name;
        int32_t flags;
        std::function<void()> change;
        int16_t left, right;  // the frames once the change is complete
    } cases[] = {
        {"effects volume halved", 0, [] { setEffectsVolume(0.5f); }, 10000, 10000},
        {"music volume to silence", SoundMusic, [] { setMusicVolume(0.0f); }, 0, 0},
        {"listener turned to face away", SoundPositional,
         [] { listenerMatrix = identity(); listenerMatrix.rotateY(3.14159265f); }, 0, 15000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freeChannels();
        listenerMatrix = identity();
        setMusicVolume(1.0f);
        setEffectsVolume(1.0f);
        // On the listener's left at 2560 units: (0.75, 0) when positional.
        ASSERT_TRUE(playBytes(constantSample(4 * framesPerBuffer, level), {-2560, 0, 0}, 1.0f, c.flags));
        Buffer before = mix();
        c.change();
        Buffer ramp = mix();
        Buffer after = mix();
        int16_t startLeft = before[0].left, startRight = before[0].right;
        EXPECT_EQ(countFrames(before, startLeft, startRight), framesPerBuffer);  // a start is not ramped
        EXPECT_EQ(countFrames(after, c.left, c.right), framesPerBuffer);
        EXPECT_EQ(ramp[framesPerBuffer - 1].left, c.left);
        EXPECT_EQ(ramp[framesPerBuffer - 1].right, c.right);
        // No step larger than the ramp's own slope (plus truncation).
        int32_t allowedLeft = std::abs(c.left - startLeft) / framesPerBuffer + 2;
        int32_t allowedRight = std::abs(c.right - startRight) / framesPerBuffer + 2;
        EXPECT_LE(std::abs(ramp[0].left - startLeft), allowedLeft);
        EXPECT_LE(largestStep(ramp, true), allowedLeft);
        EXPECT_LE(largestStep(ramp, false), allowedRight);
    }
}

TEST_F(Mixer, MusicAndEffectsVolumesAreSeparateAndHeldInRange) {
    playBytes(constantSample(3 * framesPerBuffer, 10000), {}, 1.0f, SoundMusic);
    playBytes(constantSample(3 * framesPerBuffer, 1000), {}, 1.0f, 0);
    setMusicVolume(-3.0f);
    setEffectsVolume(7.0f);
    EXPECT_EQ(musicVolume(), 0.0f);
    EXPECT_EQ(effectsVolume(), 1.0f);
    mix();
    EXPECT_EQ(countFrames(mix(), 1000, 1000), framesPerBuffer);  // the music silent, the effect as it was
}

TEST_F(Mixer, SmallerMixesGiveTheSameFramesAtRest) {
    WaveBytes w;
    std::vector<int16_t> values;
    for (int i = 0; i < framesPerBuffer * 2; ++i) values.push_back(static_cast<int16_t>(i * 13 - 15000));
    w.pcm(1, 22050, 16).data16(values);  // a level sample's repeated frames
    ASSERT_TRUE(playBytes(w.bytes, {-1000, 0, 300}, 0.7f, SoundPositional));
    Buffer whole = mix();
    freeChannels();
    ASSERT_TRUE(playBytes(w.bytes, {-1000, 0, 300}, 0.7f, SoundPositional));
    Buffer pieces;
    for (int32_t at = 0; at < framesPerBuffer; at += 256) mixFrames(pieces.data() + at, 256);
    for (int32_t i = 0; i < framesPerBuffer; ++i) {
        ASSERT_EQ(pieces[i].left, whole[i].left) << i;
        ASSERT_EQ(pieces[i].right, whole[i].right) << i;
    }
}

TEST_F(Mixer, FreeChannelsReleasesEveryRemainingSource) {
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        names.push_back(writeFile("long" + std::to_string(i) + ".wav", constantSample(100000, 5)));
        auto file = std::make_unique<Reader>();
        ASSERT_TRUE(openReader(*file, names.back().c_str()));
        ASSERT_TRUE(play(std::move(file), {}, 1.0f, 0));
    }
    mix();
    for (const auto& name : names) EXPECT_TRUE(fileInUse(name)) << name;
    freeChannels();
    EXPECT_EQ(channelTable.count, 0);
    for (const auto& name : names) EXPECT_FALSE(fileInUse(name)) << name;
}

}  // namespace
