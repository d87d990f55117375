#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "sound/audio_lock.h"
#include "sound/mixer.h"
#include "tests/sound/wave_bytes.h"

namespace {

// Waits (without timing anything) until the device's own thread has mixed
// the table empty; the deadline only keeps a broken device from hanging.
bool waitForEmptyTable() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard<std::mutex> hold(audioLock);
            if (channelTable.count == 0) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void playLocked(const std::vector<uint8_t>& bytes) {
    std::lock_guard<std::mutex> hold(audioLock);
    ASSERT_TRUE(play(readerOver(bytes), {}, 1.0f, 0));
}

TEST(AudioDevice, BuffersCirculateThroughTheMixerUntilClosed) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    freeChannels();
    openAudio();
    ASSERT_TRUE(deviceOpen);

    // Each short sound needs two refills to leave the table: one plays it,
    // the next finds it dry. Three in a row show the chain keeps going.
    auto sample = constantSample(100, 1000);
    for (int round = 0; round < 3; ++round) {
        playLocked(sample);
        EXPECT_TRUE(waitForEmptyTable()) << round;
    }

    closeAudio();
    EXPECT_FALSE(deviceOpen);
    closeAudio();  // a second close does nothing
    EXPECT_FALSE(deviceOpen);

    // Closed, nothing mixes any more: the sound stays.
    playLocked(sample);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(channelTable.count, 1);
    freeChannels();
}

// The device SDL is playing on, found through its status.
SDL_AudioDeviceID playingDevice() {
    for (SDL_AudioDeviceID id = 1; id < 64; ++id)
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) return id;
    return 0;
}

SDL_AudioDeviceEvent deviceEvent(Uint32 type, Uint32 which) {
    SDL_AudioDeviceEvent e{};
    e.type = type;
    e.which = which;
    return e;
}

TEST(AudioDevice, ALostDeviceIsReopenedWithOneLine) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    freeChannels();
    openAudio();
    ASSERT_TRUE(deviceOpen);
    SDL_AudioDeviceID first = playingDevice();
    ASSERT_NE(first, 0u);

    // Another device going away, and the devices present at start being
    // announced, change nothing and say nothing.
    testing::internal::CaptureStderr();
    audioDeviceEvent(deviceEvent(SDL_AUDIODEVICEREMOVED, first + 7));
    for (int i = 0; i < SDL_GetNumAudioDevices(0); ++i)
        audioDeviceEvent(deviceEvent(SDL_AUDIODEVICEADDED, i));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(playingDevice(), first);

    const struct {
        const char* name;
        Uint32 type;
        const char* line;
    } cases[] = {
        {"the device in use goes away", SDL_AUDIODEVICEREMOVED,
         "Kestrune: the sound device went away; the sound goes on on the default device\n"},
        {"a new device appears", SDL_AUDIODEVICEADDED,
         "Kestrune: a new sound device appeared; the sound goes on on the default device\n"},
    };
    auto sample = constantSample(100, 1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_AudioDeviceID before = playingDevice();
        testing::internal::CaptureStderr();
        audioDeviceEvent(deviceEvent(c.type, c.type == SDL_AUDIODEVICEREMOVED ? before : 1000));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_TRUE(deviceOpen);
        EXPECT_NE(playingDevice(), 0u);
        playLocked(sample);
        EXPECT_TRUE(waitForEmptyTable());  // the buffers circulate again
    }
    closeAudio();
    EXPECT_FALSE(deviceOpen);
    audioDeviceEvent(deviceEvent(SDL_AUDIODEVICEADDED, 1000));  // closed: nothing opens
    EXPECT_FALSE(deviceOpen);
    unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioDevice, NoDeviceMeansSilenceAndEverythingElseRuns) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    freeChannels();
    openAudio();
    EXPECT_FALSE(deviceOpen);
    closeAudio();
    EXPECT_FALSE(deviceOpen);

    // Never mixed, sounds never end: the table fills and then refuses.
    auto sample = constantSample(10, 1);
    {
        std::lock_guard<std::mutex> hold(audioLock);
        for (int i = 0; i < maxChannels; ++i) ASSERT_TRUE(play(readerOver(sample), {}, 1.0f, 0));
        EXPECT_FALSE(play(readerOver(sample), {}, 1.0f, 0));
    }
    freeChannels();
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
