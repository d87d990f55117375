// The end of a life and of a level on the game loop: a death plays, and the
// restart that follows goes on exactly as a fresh start, or as the quick save
// this game made; collecting the
// level's goal ends the level once, stops the World and shows its end
// picture until a fresh press of action plays the level again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game.h"
#include "app/hud.h"
#include "app/level_outcome.h"
#include "app/quick_save.h"
#include "app/window_messages.h"
#include "core/frame_state.h"
#include "core/input_state.h"
#include "entity/world.h"
#include "level/ids.h"
#include "player/player_actor.h"
#include "tests/app/recording_platform.h"
#include "tests/test_clock.h"
#include "tools/levelkit/builder.h"
#include "tools/levelkit/character.h"
#include "tools/levelkit/writer.h"
#include "tools/run/trace.h"

namespace {

constexpr uint32_t TurnMs = 33;
constexpr uint32_t VirtualKeyE = 0x45;

// The trace line of a turn without its turn number.
std::string worldLine() {
    std::string line = traceLine(*gameWorld(), 0);
    return line.substr(line.find(",\"worldTime\""));
}

// One room 3 x 3 sectors and 10 high; the player starts `dropY` above its
// floor, and a gem, the goal when asked, lies beside the start.
void writeLevel(const char* path, int32_t dropY, bool goal) {
    LevelBuilder kit;
    kit.addTile(materialTile({Material::Stone}));
    kit.addObjectTexture(cellTexture(0, 0));
    kit.addRoom(boxGrid(0, 0, 5, 5, 0, -40));
    kit.addItem(TypePlayer, 0, 2560, -dropY, 2560);
    int32_t gem = kit.addItem(TypeGem, 0, 2560 + 100, 0, 2560);
    if (goal) kit.setGoal(gem);
    LevelData level = kit.build();
    ASSERT_TRUE(addCharacter(level));
    ASSERT_TRUE(saveLevel(level, path));
}

class LevelOutcome : public ::testing::Test {
protected:
    void SetUp() override {
        resetInputState();
        resetFrameState();
    }
    void TearDown() override {
        stopGame();
        resetInputState();
    }

    bool start(const char* path) {
        GameOptions options;
        options.levelPath = path;
        options.musicPath = "no-music.ogg";
        std::string message;
        bool started = startGame(testServices(1000), options, message);
        EXPECT_TRUE(started) << message;
        return started;
    }
    // One loop turn; its trace line.
    std::string turn() {
        testClockNow += TurnMs;
        runGameTurn();
        return worldLine();
    }
    void key(uint32_t kind, uint32_t virtualKey) {
        handleWindowMessage(WindowMessage{kind, virtualKey, 0}, platform);
    }
    const PlayerActor& player() { return *gameWorld()->player; }

    RecordingPlatform platform;
};

TEST_F(LevelOutcome, ADeathPlaysThenTheLevelStartsAgainAsAFreshStart) {
    writeLevel("deadly_fall.phd", 4000, false);
    ASSERT_TRUE(start("deadly_fall.phd"));
    std::vector<std::string> lines;
    int32_t died = -1, restarted = -1;
    for (int32_t t = 0; t < 260 && restarted < 0; ++t) {
        lines.push_back(turn());
        if (died < 0 && player().state == StateDeath) died = t;
        if (died >= 0 && player().health == MaxHealth) restarted = t;
    }
    ASSERT_GE(died, 0) << "the fall killed and the death played";
    ASSERT_GE(restarted, 0) << "and the level started again";
    EXPECT_NEAR(static_cast<float>(restarted - died) * TurnMs * 0.001f, RestartAfterDeath, 0.1f);
    // From the restart on, turn for turn the lines of the start.
    for (int32_t t = 0; t < 60; ++t)
        ASSERT_EQ(turn(), lines[static_cast<size_t>(t)]) << "turn " << t << " after the restart";
}

TEST_F(LevelOutcome, ADeathGoesBackToThisGamesQuickSaveWhichADeadPlayerCannotMake) {
    writeLevel("safe.phd", 0, false);
    std::string message;
    // A quick save left by an earlier game is not this game's: made now,
    // then the game started anew.
    ASSERT_TRUE(start("safe.phd"));
    for (int32_t t = 0; t < 10; ++t) turn();
    ASSERT_TRUE(quickSave(message)) << message;
    stopGame();
    ASSERT_TRUE(start("safe.phd"));
    std::vector<std::string> fresh;
    for (int32_t t = 0; t < 40; ++t) fresh.push_back(turn());
    gameWorld()->player->takeDamage(MaxHealth);
    EXPECT_FALSE(quickSave(message)) << "a dead player was saved";
    EXPECT_EQ(message, "Kestrune: cannot save: the player has died");
    for (int32_t t = 0; t < 200 && player().health != MaxHealth; ++t) turn();
    ASSERT_EQ(player().health, MaxHealth) << "no restart";
    EXPECT_EQ(turn(), fresh[0]) << "an earlier game's save was loaded for the player";

    // This game's own save: the death goes back to it.
    for (int32_t t = 0; t < 30; ++t) turn();
    ASSERT_TRUE(quickSave(message)) << message;
    std::vector<std::string> saved;
    for (int32_t t = 0; t < 20; ++t) saved.push_back(turn());
    gameWorld()->player->takeDamage(MaxHealth);
    for (int32_t t = 0; t < 200 && player().health != MaxHealth; ++t) turn();
    ASSERT_EQ(player().health, MaxHealth) << "no restart";
    for (size_t t = 0; t < saved.size(); ++t)
        ASSERT_EQ(turn(), saved[t]) << "turn " << t << " after the load";
}

TEST_F(LevelOutcome, TheGoalEndsTheLevelOnceAndAFreshPressPlaysItAgain) {
    writeLevel("goal.phd", 0, true);
    ASSERT_TRUE(start("goal.phd"));
    key(WmKeyDown, VirtualKeyE);
    int32_t ended = -1;
    for (int32_t t = 0; t < 90 && ended < 0; ++t) {
        turn();
        if (levelComplete(*gameWorld())) ended = t;
    }
    ASSERT_GE(ended, 0) << "the goal was taken";
    const float endedAt = player().goalReachedAt;
    EXPECT_NEAR(endedAt, static_cast<float>(ended + 1) * TurnMs * 0.001f, 0.04f);
    HudView end = hudView(*gameWorld());
    ASSERT_FALSE(end.endLines.empty());
    EXPECT_EQ(end.endLines[0], "Level complete");
    EXPECT_EQ(end.endLines[2], "Treasures 1 of 1");

    // E still held from the pick-up: the World stands still and nothing restarts.
    const std::string frozen = worldLine();
    for (int32_t t = 0; t < 20; ++t) ASSERT_EQ(turn(), frozen) << "the World ran a step after the end";
    key(WmKeyUp, VirtualKeyE);
    for (int32_t t = 0; t < 5; ++t) ASSERT_EQ(turn(), frozen);
    EXPECT_EQ(player().goalReachedAt, endedAt) << "the level ended once";

    key(WmKeyDown, VirtualKeyE);
    turn();
    key(WmKeyUp, VirtualKeyE);
    EXPECT_FALSE(levelComplete(*gameWorld())) << "the level again";
    EXPECT_EQ(gameWorld()->level.items[1].flags & ItemFlagHidden, 0) << "the gem is back";
    EXPECT_TRUE(hudView(*gameWorld()).endLines.empty());
}

}  // namespace
