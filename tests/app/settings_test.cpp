// The settings file: read, written back with the player's comments and
// unknown lines kept, a line that cannot be used named in one line while
// the rest is used, and a write that fails leaving the old file as it was.
#include "app/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/bindings.h"
#include "tests/test_main.h"
#include "tests/user_home.h"

namespace {

namespace fs = std::filesystem;

// Gives the index of a control's row in the bindings, so the tests do not depend on the order of
// the rows. The cast checks nothing, so pass only names that exist.
size_t rowOf(const char* name) { return static_cast<size_t>(controlForName(name)); }

const char* const PlayersFile =
    "# my settings\n"
    "music_volume = 40   # quieter at night\n"
    "\n"
    "colour = blue\n"
    "key_jump = J\n"
    "pad_action = Y, Right_Trigger\n"
    "frame_cap = 120\n"
    "window_position = -8,30\n";

TEST(Settings, ReadsWhatTheFileSaysAndDefaultsTheRest) {
    std::vector<std::string> problems;
    Settings s = settingsFromText(PlayersFile, "settings.txt", problems);
    EXPECT_EQ(s.musicVolume, 40);
    EXPECT_EQ(s.effectsVolume, 100);
    EXPECT_EQ(s.frameCap, 120);
    EXPECT_TRUE(s.windowPlaced);
    EXPECT_EQ(s.windowX, -8);
    EXPECT_EQ(s.windowY, 30);
    // A letter key is stored as the code of its capital letter.
    EXPECT_EQ(s.bindings[rowOf("jump")].keys, std::vector<uint32_t>{'J'});
    EXPECT_EQ(s.bindings[rowOf("action")].pads, (std::vector<int32_t>{GamepadY, GamepadRightTrigger}));
    // The file does not name forward, so this is the default key.
    EXPECT_EQ(s.bindings[rowOf("forward")].keys, std::vector<uint32_t>{'W'});
    EXPECT_EQ(problems, std::vector<std::string>{
                            "Kestrune: settings.txt line 4: 'colour = blue': no such setting; the line is "
                            "left as it is"});
}

TEST(Settings, WrittenBackTheFileKeepsEverythingButTheValues) {
    std::vector<std::string> problems;
    Settings s = settingsFromText(PlayersFile, "settings.txt", problems);
    // Searching backwards from position 0 can match only at the start, so the rfind check below is
    // a prefix test.
    std::string same = settingsText(s, PlayersFile);
    // The file's own lines come back as they were, in their order; the
    // settings it lacked follow.
    EXPECT_EQ(same.rfind(PlayersFile, 0), 0u) << same;
    std::vector<std::string> again;
    settingsFromText(same, "settings.txt", again);
    EXPECT_EQ(again, problems) << "the added lines read back without a problem";
    EXPECT_EQ(settingsText(settingsFromText(same, "s", again), same), same)
        << "a second write changes nothing";

    s.musicVolume = 70;
    // 0x20 and 0x74 are the Windows virtual-key codes of the space bar and F5; the file gets their
    // names, in the order of the list.
    s.bindings[rowOf("jump")].keys = {0x20, 0x74};
    s.invertPitch = true;
    std::string changed = settingsText(s, PlayersFile);
    // Only a changed value has its line rebuilt, with two spaces before the comment; the unchanged
    // file above came back with its three.
    EXPECT_EQ(changed.rfind("# my settings\n"
                            "music_volume = 70  # quieter at night\n"
                            "\n"
                            "colour = blue\n"
                            "key_jump = Space, F5\n",
                            0),
              0u)
        << changed;
    // PlayersFile has no invert_pitch line, so this one is added. The leading newline in the
    // search makes sure it starts a line of its own.
    EXPECT_NE(changed.find("\ninvert_pitch = yes\n"), std::string::npos) << changed;
}

TEST(Settings, EachLineThatCannotBeUsedIsNamedAndTheRestIsUsed) {
    const char* text =
        "music_volume = loud\n"
        "effects_volume = 30\n"
        "just some words\n"
        "key_forward = W, Up, Down, Left\n"
        "key_back = Nokey\n"
        "pad_menu = Start\n"
        "pad_restart = A\n"
        "window_size = 10x10\n"
        "mouse_sensitivity = 2.5\n"
        "vsync = maybe\n"
        "= 4\n";
    std::vector<std::string> problems;
    // A refused line leaves its setting at the default, which is what the checks on musicVolume,
    // vsync and windowWidth show.
    Settings s = settingsFromText(text, "f", problems);
    EXPECT_EQ(s.musicVolume, 100);
    EXPECT_EQ(s.effectsVolume, 30);
    EXPECT_EQ(s.mouseSensitivity, 2.5f);
    EXPECT_TRUE(s.vsync);
    EXPECT_EQ(s.windowWidth, 1280);
    // The list is refused as a whole: forward keeps W alone and does not take the first three
    // keys.
    EXPECT_EQ(s.bindings[rowOf("forward")].keys, std::vector<uint32_t>{'W'}) << "four keys are one too many";
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  "Kestrune: f line 1: 'music_volume = loud': music_volume wants a whole number from 0 to "
                  "100; it stays 100",
                  "Kestrune: f line 3: 'just some words': not NAME = VALUE; the line is left as it is",
                  "Kestrune: f line 4: 'key_forward = W, Up, Down, Left': key_forward wants key names "
                  "separated by commas, or none; it stays W",
                  "Kestrune: f line 5: 'key_back = Nokey': key_back wants key names separated by commas, "
                  "or none; it stays S",
                  "Kestrune: f line 7: 'pad_restart = A': no such setting; the line is left as it is",
                  "Kestrune: f line 8: 'window_size = 10x10': window_size wants WIDTHxHEIGHT, at least "
                  "320x200; it stays 1280x720",
                  "Kestrune: f line 10: 'vsync = maybe': vsync wants yes or no; it stays yes",
                  "Kestrune: f line 11: '= 4': not NAME = VALUE; the line is left as it is",
              }));
}

// Works on the settings shared by the whole process and on a real file below a scratch home, so
// each test has to start from its own folder and put the defaults back.
class PlayerSettings : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the test's name, so the two tests do not find each other's settings
        // file.
        home = useScratchHome("home-" +
                              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override {
        // Without this the next test would start from the values this one loaded or set; applying
        // them again also takes back what loading had put into use, such as the key bindings.
        currentSettings() = Settings{};
        applySettings();
    }
    std::vector<std::string> reported;
    std::string home;
};

TEST_F(PlayerSettings, AreReadFromAndKeptInTheConfigurationFolder) {
    std::string path = settingsPath();
    EXPECT_EQ(fs::path(path).filename(), "settings.txt");
    EXPECT_EQ(path.rfind(home, 0), 0u) << path;
    // No file yet: the defaults, nothing said, nothing written until asked.
    loadPlayerSettings([&](const std::string& line) { reported.push_back(line); });
    EXPECT_TRUE(reported.empty());
    EXPECT_FALSE(fs::exists(path));
    currentSettings().effectsVolume = 20;
    std::string why;
    ASSERT_TRUE(saveSettings(why)) << why;
    // The leading newline shows that the setting has a line to itself below the heading.
    EXPECT_NE(fileText(path).find("\neffects_volume = 20\n"), std::string::npos);
    EXPECT_EQ(fileText(path).rfind("# Kestrune's settings", 0), 0u) << "a new file says what it is";

    // The player edits it; the next start reads the edit and keeps the comment.
    std::ofstream(path, std::ios::app) << "# my own line\nkey_jump = J\n";
    // The stream above is a temporary that closes at the end of its statement, so the edit is on
    // disk before this reads it.
    loadPlayerSettings([&](const std::string& line) { reported.push_back(line); });
    EXPECT_EQ(currentSettings().effectsVolume, 20);
    EXPECT_EQ(currentBindings()[rowOf("jump")].keys, std::vector<uint32_t>{'J'}) << "applied at once";
    currentSettings().fullScreen = true;
    ASSERT_TRUE(saveSettings(why)) << why;
    std::string text = fileText(path);
    EXPECT_NE(text.find("# my own line\nkey_jump = J\n"), std::string::npos) << text;
    EXPECT_NE(text.find("full_screen = yes\n"), std::string::npos) << text;
    // The text goes to a ".new" file first; after a save that worked, none may be left behind.
    EXPECT_FALSE(fs::exists(path + ".new"));
}

TEST_F(PlayerSettings, AFailedWriteLeavesTheOldFile) {
    std::string path = settingsPath();
    fs::create_directories(fs::path(path).parent_path());
    // Nothing has been saved yet, so the folder had to be made first. Binary mode writes the
    // newline as it stands on Windows too.
    std::ofstream(path, std::ios::binary) << "music_volume = 10\n";
    loadPlayerSettings([&](const std::string& line) { reported.push_back(line); });
    // Memory now says 90 and the file 10, so a save that touched the old file would show in the
    // last check.
    currentSettings().musicVolume = 90;
    // Where the new file would be written, a folder stands.
    fs::create_directories(path + ".new");
    std::string why;
    EXPECT_FALSE(saveSettings(why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(fileText(path), "music_volume = 10\n");
}

}  // namespace
