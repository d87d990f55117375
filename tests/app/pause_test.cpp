// The pause through window messages, on the game loop with a real World: Esc
// stops the world's steps and the sound, and after a second Esc the world
// goes on exactly as it would have without the pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game.h"
#include "app/input.h"
#include "app/pause.h"
#include "app/window_messages.h"
#include "core/frame_state.h"
#include "entity/world.h"
#include "sound/fill_buffer.h"
#include "tests/app/recording_platform.h"
#include "tests/character/character_level.h"
#include "tests/test_clock.h"
#include "tools/levelkit/writer.h"
#include "tools/run/trace.h"

namespace {

constexpr uint32_t TurnMs = 16;
constexpr uint32_t VirtualKeyW = 0x57, VirtualKeyEscape = 0x1B;

// The trace line of a turn without its turn number.
std::string worldLine(int32_t turn) {
    std::string line = traceLine(*gameWorld(), turn);
    return line.substr(line.find(",\"worldTime\""));
}

class PauseRun : public ::testing::Test {
protected:
    void SetUp() override {
        resetInputState();
        resetFrameState();
        resetGamePause();
        ASSERT_TRUE(saveLevel(characterLevel(), "pause.phd"));
    }
    void TearDown() override { resetGamePause(); }

    void key(uint32_t kind, uint32_t virtualKey, uint32_t lParam = 0) {
        handleWindowMessage(WindowMessage{kind, virtualKey, lParam}, platform);
    }

    // Runs `turns` loop turns holding W from the first, with Esc pressed
    // before each turn listed in escapes; one world line per turn.
    std::vector<std::string> run(int32_t turns, const std::vector<int32_t>& escapes) {
        GameOptions options;
        options.levelPath = "pause.phd";
        options.musicPath = "no-music.ogg";
        std::string message;
        std::vector<std::string> lines;
        if (!startGame(testServices(1000), options, message)) {
            ADD_FAILURE() << message;
            return lines;
        }
        key(WmKeyDown, VirtualKeyW);
        for (int32_t turn = 1; turn <= turns; ++turn) {
            for (int32_t at : escapes) {
                if (at != turn) continue;
                key(WmKeyDown, VirtualKeyEscape);
                key(WmKeyDown, VirtualKeyEscape, KeyWasDown);  // held: an auto-repeat
                key(WmKeyUp, VirtualKeyEscape);
            }
            testClockNow += TurnMs;
            float stepBefore = frameStep;
            runGameTurn();
            if (gamePaused()) {
                EXPECT_EQ(frameStep, stepBefore) << "turn " << turn << ": a step ran while paused";
                EXPECT_TRUE(mixerPaused());
            }
            lines.push_back(worldLine(turn));
        }
        key(WmKeyUp, VirtualKeyW);
        stopGame();
        return lines;
    }

    RecordingPlatform platform;
};

TEST_F(PauseRun, NoStepsWhilePausedAndTheSameTraceAfterwards) {
    constexpr int32_t turns = 120, pauseAt = 40, resumeAt = 60;
    std::vector<std::string> plain = run(turns, {});
    std::vector<std::string> paused = run(turns, {pauseAt, resumeAt});
    ASSERT_EQ(plain.size(), static_cast<size_t>(turns));
    ASSERT_EQ(paused.size(), static_cast<size_t>(turns));
    ASSERT_NE(plain[pauseAt - 2], plain[turns - 1]) << "the player moves at all";

    for (int32_t turn = 1; turn < pauseAt; ++turn) EXPECT_EQ(paused[turn - 1], plain[turn - 1]) << turn;
    // Paused, and the turn of the resume, which only restarts the clock.
    for (int32_t turn = pauseAt; turn <= resumeAt; ++turn)
        EXPECT_EQ(paused[turn - 1], plain[pauseAt - 2]) << turn;
    // Then the world goes on from where it stood, turn for turn.
    constexpr int32_t shift = resumeAt - pauseAt + 1;
    for (int32_t turn = resumeAt + 1; turn <= turns; ++turn)
        EXPECT_EQ(paused[turn - 1], plain[turn - 1 - shift]) << turn;
    EXPECT_FALSE(gamePaused());
    EXPECT_FALSE(mixerPaused());
}

}  // namespace
