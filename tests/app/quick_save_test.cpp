// F5 and F9 through window messages, on the game loop with a real World:
// the quick save goes into the player's data folder, a load goes on from the
// saved turn exactly as the game went on after the save, and a file that is
// refused leaves the game as it was, playing on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/game_internals.h"
#include "app/game_save.h"
#include "app/input.h"
#include "app/level_watch.h"
#include "app/pause.h"
#include "app/replay.h"
#include "app/save_file.h"
#include "app/user_folders.h"
#include "app/window_messages.h"
#include "app/world_state.h"
#include "core/frame_state.h"
#include "entity/world.h"
#include "tests/app/recording_platform.h"
#include "tests/character/character_level.h"
#include "tests/small_level.h"
#include "tests/test_clock.h"
#include "tests/user_home.h"
#include "tools/levelkit/writer.h"

namespace {

namespace fs = std::filesystem;

// Plays a level in fixed turns with W held, saves and loads by key messages, and compares
// fingerprints of the World or the bytes of its state. The fixture writes the level, gives the
// test its own data folder and works out the quick save's path before start() begins the game.
// What the game tells the player is gathered in one list at file scope, and tests mostly look at
// its last line. Turns depend on the test clock alone, so the same start must give the same
// fingerprints.
constexpr uint32_t VirtualKeyW = 0x57, VirtualKeyF5 = 0x74, VirtualKeyF9 = 0x78;

// Shared by all the tests here, so SetUp has to empty it before a game can report.
std::vector<std::string> said;

void keepLine(const std::string& line) { said.push_back(line); }

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The stream closes on return, so the bytes are in the file before the next key is handled.
void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The report function and keepLastGame live outside this class, so SetUp and TearDown put the
// shared state back around each test.
class QuickSave : public ::testing::Test {
protected:
    void SetUp() override {
        resetInputState();
        resetFrameState();
        resetGamePause();
        said.clear();
        ASSERT_TRUE(saveLevel(characterLevel(), "quick.phd"));
        // The player's folders, each test's own: its saves and replays are no other test's.
        useScratchHome(std::string("home-") +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Must come after useScratchHome, which decides where the data folder is.
        quickSavePath = fs::path(userDataFolder()) / QuickSaveName;
    }
    // The game is stopped while keepLastGame is still as the test set it; then the flag is cleared
    // for the next test.
    void TearDown() override {
        stopGame();
        keepLastGame = false;
    }

    void start(const std::string& level = "quick.phd", bool watch = false) {
        GameServices services = testServices(1000);
        services.report = keepLine;
        GameOptions options;
        options.levelPath = level;
        options.musicPath = "";
        options.watchLevel = watch;
        std::string message;
        ASSERT_TRUE(startGame(services, options, message)) << message;
        // W goes down and start() leaves it down, so the player runs and the World changes from
        // turn to turn.
        key(WmKeyDown, VirtualKeyW);
    }

    void key(uint32_t kind, uint32_t virtualKey) {
        handleWindowMessage(WindowMessage{kind, virtualKey, 0}, platform);
    }
    void press(uint32_t virtualKey) {
        key(WmKeyDown, virtualKey);
        key(WmKeyUp, virtualKey);
    }

    // Runs turns of 16 ms; the World's fingerprint after each.
    std::vector<uint64_t> play(int32_t turns) {
        std::vector<uint64_t> checks;
        for (int32_t turn = 0; turn < turns; ++turn) {
            // The clock has to move before the turn, since the turn plays the time that has
            // passed.
            testClockNow += 16;
            runGameTurn();
            checks.push_back(worldCheck(*gameWorld()));
        }
        return checks;
    }

    std::string lastLine() const { return said.empty() ? "" : said.back(); }

    RecordingPlatform platform;
    fs::path quickSavePath;
};

TEST_F(QuickSave, F9GoesOnFromWhereF5SavedTurnForTurn) {
    start();
    play(30);
    press(VirtualKeyF5);
    EXPECT_EQ(lastLine(), "Kestrune: saved " + quickSavePath.string());
    std::vector<uint64_t> afterSave = play(40);
    // Without movement all the fingerprints would be alike, and the comparison after the load
    // would prove nothing.
    ASSERT_NE(afterSave.front(), afterSave.back()) << "the player moves at all";

    press(VirtualKeyF9);
    EXPECT_EQ(lastLine(), "Kestrune: loaded " + quickSavePath.string());
    // The count goes back from 70 to 30, the turn of the save.
    EXPECT_EQ(gameTurnCount(), 30);
    // All 40 fingerprints must match in order, so a difference in a single turn fails.
    EXPECT_EQ(play(40), afterSave);
}

TEST_F(QuickSave, ARefusedFileLeavesTheGameAsItWas) {
    start();
    play(20);
    press(VirtualKeyF5);
    const std::vector<uint8_t> good = bytesOf(quickSavePath);
    ASSERT_GT(good.size(), 100u);
    // The bytes are taken by value, so the good save stays whole for the other cases. XOR with
    // 0x5A changes a byte whatever it held.
    auto changed = [&](size_t at, std::vector<uint8_t> bytes) {
        bytes[at] ^= 0x5A;
        return bytes;
    };
    std::vector<uint8_t> older = good;
    // The format number is read from here, so the reason speaks of format 0. The check no longer
    // matches these bytes either, which means the format must be looked at before the check.
    older[8] = 0;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string reason;
    } cases[] = {
        {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2),
         "the save is cut short"},
        {"a byte changed", changed(good.size() / 2, good), "the save is damaged (its check does not match)"},
        {"its check changed", changed(good.size() - 1, good),
         "the save is damaged (its check does not match)"},
        {"an older format", older,
         "a save of format 0, made by an older Kestrune; this one reads format " +
             std::to_string(FileFormatVersion)},
        {"no save at all", {'P', 'N', 'G', 0}, "not a Kestrune save"},
        {"empty", {}, "not a Kestrune save"},
    };
    for (const Case& c : cases) {
        writeBytes(quickSavePath, c.bytes);
        // Moves the game on from the saved turn, so a load that took even part of the old state
        // would show in the comparison below.
        play(5);
        std::vector<uint8_t> before = gameState();
        press(VirtualKeyF9);
        EXPECT_EQ(lastLine(),
                  "Kestrune: cannot load " + quickSavePath.string() + ": " + c.reason + "; the game goes on")
            << c.name;
        EXPECT_EQ(gameState(), before) << c.name << ": the game is as it was";
        int64_t turn = gameTurnCount();
        play(1);
        EXPECT_EQ(gameTurnCount(), turn + 1) << c.name << ": and it goes on";
    }
}

// Both levels save to the same file in this test's folder, so the second game finds the first
// one's save there.
TEST_F(QuickSave, ASaveOfAnotherLevelIsRefusedByName) {
    ASSERT_TRUE(writeSmallLevel("other.phd"));
    start("other.phd");
    play(3);
    press(VirtualKeyF5);
    stopGame();
    start();
    play(3);
    press(VirtualKeyF9);
    EXPECT_EQ(lastLine(), "Kestrune: cannot load " + quickSavePath.string() +
                              ": a save of the level other.phd, not of quick.phd; the game goes on");
}

TEST_F(QuickSave, F9BeforeAnyF5SaysThereIsNoneYet) {
    start();
    press(VirtualKeyF9);
    EXPECT_EQ(lastLine(),
              "Kestrune: there is no quick save yet (F5 makes one, as " + quickSavePath.string() + ")");
    // SetUp only worked out the path, and nothing has been saved, so the folder must still be
    // missing.
    EXPECT_FALSE(fs::exists(quickSavePath.parent_path())) << "a load makes no folder";
}

#ifndef _WIN32
// The save goes to a file beside the old one first; /dev/full in its place
// is a disk with no room left.
TEST_F(QuickSave, F5OntoAFullDiskKeepsTheOldQuickSave) {
    start();
    play(10);
    press(VirtualKeyF5);
    const std::vector<uint8_t> old = bytesOf(quickSavePath);
    // Made after the first save, which needed a real file under this name. Every write to
    // /dev/full fails for want of space.
    fs::create_symlink("/dev/full", quickSavePath.string() + ".part");
    play(10);
    press(VirtualKeyF5);
    EXPECT_EQ(lastLine(), "Kestrune: cannot write the save " + quickSavePath.string() +
                              ": No space left on device (an earlier save there is kept)");
    EXPECT_EQ(bytesOf(quickSavePath), old);
    // symlink_status looks at the link itself; following it would find /dev/full, not tell whether
    // the link was cleared away.
    EXPECT_FALSE(fs::exists(fs::symlink_status(quickSavePath.string() + ".part")));
    press(VirtualKeyF9);
    // 20 turns have been played, so 10 can come only from the first save.
    EXPECT_EQ(gameTurnCount(), 10) << "the old save still loads";
}
#endif

// A level author's reload (--watch) makes the file another level: a save of
// it as it was is refused, one made after loads.
TEST_F(QuickSave, AfterTheLevelFileIsReloadedItsOlderSavesAreRefused) {
    start("quick.phd", true);
    play(10);
    press(VirtualKeyF5);
    // The same name with other contents: the refusal must rest on what the level holds, not on
    // what it is called.
    ASSERT_TRUE(writeSmallLevel("quick.phd"));
    World* before = gameWorld();
    // The watcher waits for the file to hold still, so one look is not enough. The loop ends as
    // soon as the World is another one, and after 8 looks at the latest.
    for (int32_t look = 0; look < 8 && gameWorld() == before; ++look) {
        testClockNow += LevelWatchMs;
        reloadLevelIfChanged();
    }
    ASSERT_NE(gameWorld(), before) << "the file was reloaded";
    press(VirtualKeyF9);
    EXPECT_EQ(lastLine(),
              "Kestrune: cannot load " + quickSavePath.string() +
                  ": a save of another quick.phd (that level file has changed since); the game goes on");
    play(5);
    press(VirtualKeyF5);
    press(VirtualKeyF9);
    EXPECT_EQ(lastLine(), "Kestrune: loaded " + quickSavePath.string());
}

// The kept last game of a game that was killed is the replay a bug report
// wants: the next game keeps it aside instead of recording over it.
TEST_F(QuickSave, TheLastGameOfAKilledGameIsKeptAside) {
    fs::path folder = userDataFolder();
    fs::create_directories(folder);
    // The .part file is what a recording leaves behind when its game never got to close it.
    writeBytes(folder / (std::string(LastGameReplayName) + ".part"), {'k', 'i', 'l', 'l', 'e', 'd'});
    // Has to be set before start(), where recording begins and the leftover is dealt with.
    keepLastGame = true;
    start();
    fs::path unfinished = folder / UnfinishedReplayName;
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.front(),
              "Kestrune: the game before this one stopped without closing its replay; it is kept as " +
                  unfinished.string());
    EXPECT_EQ(bytesOf(unfinished), (std::vector<uint8_t>{'k', 'i', 'l', 'l', 'e', 'd'}));
    play(5);
    stopGame();
    EXPECT_EQ(lastLine(), "Kestrune: the last game is kept as " + (folder / LastGameReplayName).string());
    // Closing the replay gives it its final name, so no .part is left for the next game to take
    // for a killed one.
    EXPECT_FALSE(fs::exists(folder / (std::string(LastGameReplayName) + ".part")));
}

}  // namespace
