#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/platform.h"
#include "sound/audio_lock.h"
#include "sound/mixer.h"
#include "tests/sound/wave_bytes.h"

namespace {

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

// Under Wine without a sound server the open is refused; on a machine with a
// sound card the buffers must circulate. Either way the program runs on and
// shuts down cleanly.
TEST(WaveOut, OpensAndCirculatesOrStaysSilent) {
    freeChannels();
    openAudio();
    auto sample = constantSample(100, 1000);
    RecordProperty("deviceOpen", deviceOpen ? "yes" : "no");
    std::printf("wave-out device %s\n", deviceOpen ? "open" : "refused: silent run");
    if (deviceOpen) {
        for (int round = 0; round < 3; ++round) {
            {
                std::lock_guard<std::mutex> hold(audioLock);
                ASSERT_TRUE(play(readerOver(sample), {}, 1.0f, 0));
            }
            EXPECT_TRUE(waitForEmptyTable()) << round;
        }
    } else {
        std::lock_guard<std::mutex> hold(audioLock);
        for (int i = 0; i < maxChannels; ++i) ASSERT_TRUE(play(readerOver(sample), {}, 1.0f, 0));
        EXPECT_FALSE(play(readerOver(sample), {}, 1.0f, 0));
    }
    closeAudio();
    EXPECT_FALSE(deviceOpen);
    closeAudio();  // the second close does nothing
    EXPECT_FALSE(deviceOpen);
    freeChannels();
}

}  // namespace
