// The live reload of `kestrune --level FILE --watch`, on the game loop with a
// real World: a rebuilt level file replaces the World once its writer is
// done, with the player and the camera where they were; a file that no
// longer loads leaves the World on screen and says why, once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/input.h"
#include "app/level_watch.h"
#include "camera/camera.h"
#include "core/frame_state.h"
#include "entity/world.h"
#include "player/player_actor.h"
#include "sound/audio_lock.h"
#include "sound/mixer.h"
#include "tests/kit_fixture.h"
#include "tests/test_clock.h"
#include "tools/levelkit/character.h"
#include "tools/levelkit/stock.h"

namespace {

constexpr uint32_t TurnMs = 33;
const char* const Path = "watched.phd";

// One hall of 8 x 10 sectors with the player near its -z end facing +z and a
// sound; `gems` pick-ups along its side, and with `walled`, a wall across the
// middle rows where the player will have run to.
LevelData hall(int32_t gems, bool walled = false) {
    LevelBuilder kit = stoneKit();
    RoomGrid g = boxGrid(0, 0, 8, 10, 0, -12);
    if (walled)
        for (int32_t sx = 1; sx < 7; ++sx)
            for (int32_t sz = 2; sz < 6; ++sz) g.at(sx, sz).wall = true;
    int32_t room = kit.addRoom(g);
    kit.addItem(TypePlayer, room, 4 * 1024 + 512, 0, 1024 + 512);
    StockObjects stock(kit);
    for (int32_t i = 0; i < gems; ++i) stock.gem(room, 1024 + 512, 0, (2 + i) * 1024 + 512);
    kit.addSound(SoundSwitch, toneWave({22050, 16, 1}, 440.0, 0.5), 40000);
    LevelData level = kit.build();
    EXPECT_TRUE(addCharacter(level));
    return level;
}

int32_t itemsInUse(const World& w) {
    int32_t n = 0;
    for (const Item& it : w.level.items) n += it.type != -1;
    return n;
}

class LevelWatch : public ::testing::Test {
protected:
    void SetUp() override {
        resetInputState();
        resetFrameState();
        std::filesystem::remove(Path);
        ASSERT_TRUE(saveLevel(hall(1), Path));
    }
    void TearDown() override {
        setKeyDown(KeyW, false);
        stopGame();
    }

    bool start(bool watch) {
        GameServices services = testServices(1000);
        services.report = [this](const std::string& line) { reported.push_back(line); };
        GameOptions options;
        options.levelPath = Path;
        options.musicPath = "";
        options.watchLevel = watch;
        std::string message;
        bool started = startGame(services, options, message);
        EXPECT_TRUE(started) << message;
        return started;
    }

    // Turns of the loop, each with its look at the file.
    void turns(int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            reloadLevelIfChanged();
            testClockNow += TurnMs;
            runGameTurn();
        }
    }

    // One look at the file, now.
    void look() {
        testClockNow += LevelWatchMs;
        reloadLevelIfChanged();
    }

    // A writer that takes its time: the level's first bytes, a look at the
    // file half written, then the rest.
    void writeSlowly(const LevelData& level, size_t firstPart) {
        std::vector<uint8_t> bytes = writeLevel(level);
        {
            std::ofstream out(Path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(firstPart));
        }
        World* before = gameWorld();
        look();
        EXPECT_EQ(gameWorld(), before) << "reloaded a file half written";
        std::ofstream out(Path, std::ios::binary | std::ios::app);
        out.write(reinterpret_cast<const char*>(bytes.data() + firstPart),
                  static_cast<std::streamsize>(bytes.size() - firstPart));
    }

    std::vector<std::string> reported;
};

TEST_F(LevelWatch, AChangedFileReplacesTheWorldKeepingThePlaceAndTheView) {
    ASSERT_TRUE(start(true));
    setKeyDown(KeyW, true);
    turns(40);
    setKeyDown(KeyW, false);
    turns(20);
    World* before = gameWorld();
    const vec3 place = before->player->position;
    const float heading = before->player->rotation.y;
    const Camera* eye = worldCamera(*before);
    const vec3 view = eye->position;
    const int32_t viewRoom = eye->room;
    ASSERT_GT(place.z, 2300.0f) << "the player ran on";
    EXPECT_EQ(itemsInUse(*before), 2);

    writeSlowly(hall(3), 4096);
    // The look after the write sees the file changed and waits for it to
    // hold still; the one after reloads.
    look();
    EXPECT_EQ(gameWorld(), before) << "reloaded while the file was still changing";
    look();
    World* after = gameWorld();
    ASSERT_NE(after, before);
    EXPECT_EQ(itemsInUse(*after), 4) << "the new level's gems";
    EXPECT_EQ(after->player->position, place);
    EXPECT_EQ(after->player->rotation.y, heading);
    EXPECT_EQ(after->player->item().z, static_cast<int32_t>(place.z));
    EXPECT_EQ(worldCamera(*after)->position, view);
    EXPECT_EQ(worldCamera(*after)->room, viewRoom);
    EXPECT_EQ(reported,
              std::vector<std::string>{"Kestrune: reloaded " + std::filesystem::absolute(Path).string()});

    // Nothing changes: nothing more happens.
    turns(30);
    EXPECT_EQ(gameWorld(), after);
    EXPECT_EQ(reported.size(), 1u);
}

TEST_F(LevelWatch, AFileThatNoLongerLoadsLeavesTheWorldAndSaysWhyOnce) {
    ASSERT_TRUE(start(true));
    World* before = gameWorld();
    std::vector<uint8_t> bytes = writeLevel(hall(2));
    std::ofstream(Path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), 5000);
    turns(40);
    EXPECT_EQ(gameWorld(), before);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].rfind("Kestrune: the level on screen stays: watched.phd: ", 0), 0u) << reported[0];

    // Mended, it loads.
    ASSERT_TRUE(saveLevel(hall(2), Path));
    turns(40);
    ASSERT_NE(gameWorld(), before);
    EXPECT_EQ(itemsInUse(*gameWorld()), 3);
    EXPECT_EQ(reported.size(), 2u);
}

TEST_F(LevelWatch, APlaceTheNewRoomsDoNotHoldStartsWhereTheLevelSays) {
    ASSERT_TRUE(start(true));
    setKeyDown(KeyW, true);
    turns(40);
    setKeyDown(KeyW, false);
    ASSERT_GT(gameWorld()->player->position.z, 2300.0f);
    ASSERT_TRUE(saveLevel(hall(1, true), Path));
    turns(40);
    const World* after = gameWorld();
    EXPECT_EQ(after->player->item().z, 1024 + 512) << "walled in where it stood: back at the start";
}

TEST_F(LevelWatch, SoundsOfTheOldLevelEndAndOthersPlayOn) {
    ASSERT_TRUE(start(true));
    const LevelData& old = gameWorld()->level;
    std::vector<uint8_t> tone = toneWave({22050, 16, 1}, 220.0, 1.0);
    {
        std::lock_guard<std::mutex> hold(audioLock);
        const uint8_t* sample = old.sampleData.data() + old.sampleOffsets[0];
        int32_t size = static_cast<int32_t>(old.sampleData.size() - old.sampleOffsets[0]);
        play(std::make_unique<Reader>(memoryReader(sample, size)), vec3{}, 1.0f, 0);
        play(std::make_unique<Reader>(memoryReader(tone.data(), static_cast<int32_t>(tone.size()))), vec3{},
             1.0f, 0);
    }
    ASSERT_EQ(channelTable.count, 2);
    ASSERT_TRUE(saveLevel(hall(2), Path));
    turns(20);
    ASSERT_EQ(itemsInUse(*gameWorld()), 3);
    EXPECT_FALSE(channelTable.slots[0]->alive) << "it read the old level's samples";
    EXPECT_TRUE(channelTable.slots[1]->alive);
    stopGame();
}

TEST_F(LevelWatch, WithoutWatchTheFileIsNotLookedAt) {
    ASSERT_TRUE(start(false));
    World* before = gameWorld();
    ASSERT_TRUE(saveLevel(hall(3), Path));
    turns(40);
    EXPECT_EQ(gameWorld(), before);
    EXPECT_TRUE(reported.empty());
}

}  // namespace
