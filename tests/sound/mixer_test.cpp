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
        // Each vector has its own allocation, so its address stays the same when samples grows and
        // an earlier reader keeps pointing at valid bytes.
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

int32_t countFrames(const Buffer& b, int16_t left, int16_t right, int32_t from = 0,
                    int32_t to = framesPerBuffer) {
    int32_t n = 0;
    for (int32_t i = from; i < to; ++i) n += b[i].left == left && b[i].right == right;
    return n;
}

// Frame i of a fade over FadeFrames of a sample s heard at gain 1: its gain
// lies between k / FadeFrames and (k + 1) / FadeFrames, k frames from the
// silent end (plus one for truncation), and it keeps the sample's sign.
void expectFaded(int16_t heard, int32_t s, int32_t i, bool fadingIn) {
    int32_t k = fadingIn ? i : FadeFrames - 1 - i;
    int32_t magnitude = std::abs(s);
    EXPECT_GE(std::abs(heard), magnitude * k / FadeFrames - 1) << "frame " << i << " of " << s;
    EXPECT_LE(std::abs(heard), magnitude * (k + 1) / FadeFrames + 1) << "frame " << i << " of " << s;
    EXPECT_GE(heard * s, 0) << "frame " << i << " of " << s;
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
        // Not positional at volume 1: faded in, then bit for bit.
        if (i < FadeFrames) {
            expectFaded(first[i].left, values[i * 2], i, true);
            expectFaded(first[i].right, values[i * 2 + 1], i, true);
            continue;
        }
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
    std::vector<int16_t> values(800, 20000);  // 400 frames, longer than a fade
    w.pcm(2, 44100, 16).data16(values);
    ASSERT_TRUE(playBytes(w.bytes, {}, 1.0f, SoundMusic));
    ASSERT_TRUE(playBytes(w.bytes, {}, 1.0f, 0));
    setMusicVolume(0.5f);
    setEffectsVolume(0.25f);
    Buffer out = mix();
    setMusicVolume(1.0f);
    setEffectsVolume(1.0f);
    // Past the sounds' fade in.
    EXPECT_EQ(out[FadeFrames].left, 10000 + 5000);
    EXPECT_EQ(out[399].right, 10000 + 5000);
}

TEST_F(Mixer, PausedItFadesOutThenWritesSilenceAndEverySoundResumesWhereItStood) {
    WaveBytes w;
    std::vector<int16_t> values;
    for (int i = 0; i < framesPerBuffer * 6; ++i) values.push_back(static_cast<int16_t>(i * 7 - 20000));
    w.pcm(2, 44100, 16).data16(values);  // three buffers of stereo frames, each frame different
    ASSERT_TRUE(playBytes(w.bytes));
    auto left = [&](int32_t frame) { return values[frame * 2]; };
    auto right = [&](int32_t frame) { return values[frame * 2 + 1]; };

    Buffer first = mix();
    pauseMixer(true);
    EXPECT_TRUE(mixerPaused());
    Buffer fading = mix();
    for (int i = 0; i < FadeFrames; ++i) expectFaded(fading[i].left, left(framesPerBuffer + i), i, false);
    EXPECT_EQ(countFrames(fading, 0, 0, FadeFrames), framesPerBuffer - FadeFrames);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(countFrames(mix(), 0, 0), framesPerBuffer);
    EXPECT_EQ(channelTable.count, 1);
    pauseMixer(false);
    Buffer second = mix();
    for (int i = FadeFrames; i < framesPerBuffer; ++i) ASSERT_EQ(first[i].left, left(i)) << i;
    // On from the end of the fade-out, fading in.
    int32_t resumed = framesPerBuffer + FadeFrames;
    for (int i = 0; i < framesPerBuffer; ++i) {
        if (i < FadeFrames) {
            expectFaded(second[i].left, left(resumed + i), i, true);
            expectFaded(second[i].right, right(resumed + i), i, true);
            continue;
        }
        ASSERT_EQ(second[i].left, left(resumed + i)) << i;
        ASSERT_EQ(second[i].right, right(resumed + i)) << i;
    }
}

TEST_F(Mixer, ThirtyThirdSoundIsRefusedUntilOneEnds) {
    playBytes(constantSample(10, 1));  // ends within the first buffer
    // Three buffers of sound outlast the two mixes below, so the short first sound is the only one
    // that can free a slot.
    for (int i = 1; i < maxChannels; ++i) ASSERT_TRUE(playBytes(constantSample(3 * framesPerBuffer, 1)));
    ASSERT_EQ(channelTable.count, maxChannels);

    // The refused sound's file Reader is closed, not leaked.
    std::string name = writeFile("refused.wav", constantSample(10, 1));
    auto file = std::make_unique<Reader>();
    ASSERT_TRUE(openReader(*file, name.c_str()));
    EXPECT_TRUE(fileInUse(name));
    // Ownership moves into play even when it refuses, so the file has to be closed before play
    // returns.
    EXPECT_EQ(play(std::move(file), {}, 1.0f, 0), nullptr);
    EXPECT_FALSE(fileInUse(name));
    EXPECT_EQ(channelTable.count, maxChannels);

    mix();  // the short one runs dry here
    EXPECT_EQ(channelTable.count, maxChannels);
    // The short sound has no frames left but still holds its slot until the next mix removes it,
    // so a new sound is refused in between.
    EXPECT_FALSE(playBytes(constantSample(10, 1)));
    mix();  // ... and is removed here
    EXPECT_EQ(channelTable.count, maxChannels - 1);
    EXPECT_TRUE(playBytes(constantSample(10, 1)));
}

TEST_F(Mixer, UnreadableSourceReleasesItsFileAtOnceAndLeavesAtTheNextMix) {
    std::string name = writeFile("not-a-sound.bin", {'J', 'U', 'N', 'K', 1, 2, 3, 4});
    auto file = std::make_unique<Reader>();
    ASSERT_TRUE(openReader(*file, name.c_str()));
    // An unreadable source still gets a channel, one that is not alive and has no decoder. A
    // caller that wants to know whether a sound will be heard has to check alive, not just the
    // pointer.
    SoundChannel* c = play(std::move(file), {}, 1.0f, 0);
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->alive);
    EXPECT_FALSE(c->decoder);
    EXPECT_FALSE(fileInUse(name));
    EXPECT_EQ(channelTable.count, 1);
    EXPECT_EQ(countFrames(mix(), 0, 0), framesPerBuffer);
    EXPECT_EQ(channelTable.count, 0);

    // A null reader is refused outright and takes no slot.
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
    // Slot 0 takes the dead entry from slot 4 and is examined again, then takes live2 from slot 3.
    // Slot 1 keeps live1, and slot 2 is dead and by then last, so it just goes. The slots'
    // pointers move and not the channels, so live1 and live2 stay valid.
    mix();
    ASSERT_EQ(channelTable.count, 2);
    // Slot 0 was dead; the last entry (dead too) moved in and went, then live2.
    EXPECT_EQ(channelTable.slots[0].get(), live2);
    EXPECT_EQ(channelTable.slots[1].get(), live1);
    EXPECT_FALSE(channelTable.slots[2]);
}

TEST_F(Mixer, SumsClampInsteadOfWrapping) {
    // Looked at once the start's fade is over.
    const int32_t n = FadeFrames + 10;
    playBytes(constantSample(n, 32767));
    playBytes(constantSample(n, 32767));
    playBytes(constantSample(n + 10, -32768));
    playBytes(constantSample(n + 10, -32768));
    playBytes(constantSample(n + 10, -32768));
    Buffer out = mix();
    // 10 frames of 2 x 32767 - 3 x 32768, then 10 of 3 x -32768.
    EXPECT_EQ(countFrames(out, -32768, -32768, FadeFrames, n + 10), 20);
    freeChannels();
    playBytes(constantSample(n, 32767));
    playBytes(constantSample(n, 32767));
    EXPECT_EQ(countFrames(mix(), 32767, 32767, FadeFrames, n), 10);
    freeChannels();
    playBytes(constantSample(n, 20000));
    playBytes(constantSample(n, -5000));
    EXPECT_EQ(countFrames(mix(), 15000, 15000, FadeFrames, n), 10);
}

TEST_F(Mixer, SpatialGainsFollowDistanceAndTheListenersRightAxis) {
    mat4 turned = identity();
    turned.rotateY(1.5707964f);  // right axis now points along -z or +z
    // The right axis is read back from the matrix, so the case holds whichever way rotateY turns.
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
    // The expected distance gains fit 1 - (d / 5120)²: 2560 gives 0.75 and 5120 gives 0. Panning
    // takes away from the far side and leaves the near one at the full distance gain, and a sound
    // straight ahead or above keeps it on both. At the listener there is no direction, and all
    // gains are 1.
    for (const auto& c : cases) {
        listenerMatrix = c.listener;
        SoundChannel ch;
        ch.position = c.position;
        ch.flags = c.flags;
        // The channel never enters the table; its position, its flags and listenerMatrix are all
        // that these cases set.
        SpatialGains g = spatialGains(ch);
        EXPECT_NEAR(g.left, c.left, 1e-6f) << c.name;
        EXPECT_NEAR(g.right, c.right, 1e-6f) << c.name;
        EXPECT_FLOAT_EQ(g.distance, c.distance) << c.name;
    }
    // Against a moved listener, only the difference counts.
    listenerMatrix = identity();
    listenerMatrix.translate({1000, 2000, 3000});
    SoundChannel ch;
    // 3560 - 1000 = 2560 along the right axis, so the gains match the "on the right axis" case.
    ch.position = {3560, 2000, 3000};
    ch.flags = SoundPositional;
    SpatialGains g = spatialGains(ch);
    EXPECT_EQ(g.left, 0.0f);
    EXPECT_EQ(g.right, 0.75f);
}

TEST_F(Mixer, PositionalSoundIsPannedAndScaledWithItsVolume) {
    const int32_t end = FadeFrames + 10;  // ten frames after the start's fade
    SoundChannel* c = playBytes(constantSample(end, -30001), {2560, 0, 0}, 0.5f, SoundPositional);
    ASSERT_TRUE(c);
    Buffer out = mix();
    // 0.75 x 0.5 of -30001, truncated toward zero.
    EXPECT_EQ(countFrames(out, 0, -11250, FadeFrames, end), 10);
    EXPECT_EQ(countFrames(out, 0, 0, end), framesPerBuffer - end);

    // A quieter non-positional sound is scaled on both sides alike.
    freeChannels();
    playBytes(constantSample(end, -3), {}, 0.5f, 1);
    EXPECT_EQ(countFrames(mix(), -1, -1, FadeFrames, end), 10);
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
    // The second mix used up the last 696 frames, so this third one finds nothing and removes the
    // channel. Distance mutes a sound but does not stop its clock.
    mix();
    EXPECT_EQ(channelTable.count, 0);
}

// The largest step between neighbouring frames of one side.
int32_t largestStep(const StereoFrame* b, int32_t count, bool left) {
    int32_t step = 0;
    for (int32_t i = 1; i < count; ++i) {
        int32_t a = left ? b[i - 1].left : b[i - 1].right, c = left ? b[i].left : b[i].right;
        step = std::max(step, std::abs(c - a));
    }
    return step;
}
int32_t largestStep(const Buffer& b, bool left) { return largestStep(b.data(), framesPerBuffer, left); }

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
         [] {
             listenerMatrix = identity();
             listenerMatrix.rotateY(3.14159265f);
         },
         0, 15000},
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
        int16_t startLeft = before[framesPerBuffer - 1].left, startRight = before[framesPerBuffer - 1].right;
        // A start fades in, then holds its gain.
        EXPECT_EQ(countFrames(before, startLeft, startRight, FadeFrames), framesPerBuffer - FadeFrames);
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

// A start, the pause, the resume and a stop each fade over FadeFrames: no
// frame moves further from the last than a ramp from silence to the sound's
// level allows (at once, they stepped by the whole level), in whatever pieces
// a device mixes. Between them the sound is at its gain exactly.
TEST_F(Mixer, StartsStopsAndThePauseStepNoFurtherThanARampAllows) {
    const int16_t level = 30000;
    const struct {
        const char* name;
        vec3 position;
        int32_t flags;
        int16_t left, right;  // at rest
    } sounds[] = {
        {"in the middle", {}, 0, level, level},
        {"2560 units to the right", {2560, 0, 0}, SoundPositional, 0, 22500},
    };
    const int32_t span = 1000;  // frames between one event and the next
    for (int32_t piece : {framesPerBuffer, 512, 50}) {
        for (const auto& c : sounds) {
            SCOPED_TRACE(std::string(c.name) + ", mixed " + std::to_string(piece) + " frames at a time");
            freeChannels();
            SoundChannel* channel = playBytes(constantSample(20 * framesPerBuffer, level), c.position, 1.0f,
                                              c.flags);
            ASSERT_TRUE(channel);
            std::vector<StereoFrame> heard(1);  // the silence before the start
            auto run = [&] {
                for (int32_t done = 0; done < span; done += piece) {
                    std::vector<StereoFrame> out(static_cast<size_t>(std::min(piece, span - done)));
                    mixFrames(out.data(), static_cast<int32_t>(out.size()));
                    heard.insert(heard.end(), out.begin(), out.end());
                }
            };
            run();  // started
            pauseMixer(true);
            run();
            pauseMixer(false);
            run();
            stopSound(*channel);
            run();
            EXPECT_EQ(channelTable.count, 0);

            int32_t frames = static_cast<int32_t>(heard.size());
            EXPECT_LE(largestStep(heard.data(), frames, true), c.left / FadeFrames + 2);
            EXPECT_LE(largestStep(heard.data(), frames, false), c.right / FadeFrames + 2);
            auto count = [&](int32_t from, int32_t to, int16_t left, int16_t right) {
                int32_t n = 0;
                for (int32_t i = from; i < to; ++i)
                    n += heard[1 + i].left == left && heard[1 + i].right == right;
                return n;
            };
            EXPECT_EQ(count(FadeFrames, span, c.left, c.right), span - FadeFrames);                 // started
            EXPECT_EQ(count(span + FadeFrames, 2 * span, 0, 0), span - FadeFrames);                 // paused
            EXPECT_EQ(count(2 * span + FadeFrames, 3 * span, c.left, c.right), span - FadeFrames);  // resumed
            EXPECT_EQ(count(3 * span + FadeFrames, 4 * span, 0, 0), span - FadeFrames);             // stopped
        }
    }
}

// A sound that plays out ends as it was recorded, at its level up to its
// last frame; one stopped while it is faded out by the pause ends at once.
TEST_F(Mixer, WhatPlaysOutIsNotFadedAndAPausedStopEndsAtOnce) {
    ASSERT_TRUE(playBytes(constantSample(1000, 30000)));
    Buffer out = mix();
    EXPECT_EQ(countFrames(out, 30000, 30000, FadeFrames, 1000), 1000 - FadeFrames);
    EXPECT_EQ(countFrames(out, 0, 0, 1000), framesPerBuffer - 1000);

    freeChannels();
    SoundChannel* c = playBytes(constantSample(20 * framesPerBuffer, 30000));
    ASSERT_TRUE(c);
    mix();
    pauseMixer(true);
    mix();  // faded out
    stopSound(*c);
    EXPECT_EQ(countFrames(mix(), 0, 0), framesPerBuffer);
    EXPECT_EQ(channelTable.count, 0);
    pauseMixer(false);
    EXPECT_EQ(countFrames(mix(), 0, 0), framesPerBuffer);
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
    // One buffer uses a small part of each 100000-frame sound, so the files must still be open
    // when freeChannels is called.
    mix();
    for (const auto& name : names) EXPECT_TRUE(fileInUse(name)) << name;
    freeChannels();
    EXPECT_EQ(channelTable.count, 0);
    for (const auto& name : names) EXPECT_FALSE(fileInUse(name)) << name;
}

}  // namespace
