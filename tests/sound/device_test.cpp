#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/platform.h"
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
