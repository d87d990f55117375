// The game's command line: the options a player can use, and one line with
// exit code 2 for anything else.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/game.h"

namespace {

namespace fs = std::filesystem;

// A refused row is judged by its error text alone, so its level, music and window columns are
// filler. The row with --windowed and --fullscreen names WindowFullScreen, yet nothing compares
// it.
TEST(GameCommandLine, ReadsTheOptionsAndRefusesAnythingElseInOneLine) {
    using W = GameCommandLine::Window;
    struct Case {
        std::vector<std::string> args;
        std::string level, music;
        W window;
        std::string error;  // empty: accepted
    } cases[] = {
        {{}, "", "", W::WindowAsSettings, ""},
        {{"--level", "my.phd"}, "my.phd", "", W::WindowAsSettings, ""},
        {{"--music", "m.ogg", "--level", "a/b.phd", "--fullscreen"},
         "a/b.phd",
         "m.ogg",
         W::WindowFullScreen,
         ""},
        {{"--windowed"}, "", "", W::WindowWindowed, ""},
        {{"--windowed", "--windowed"}, "", "", W::WindowWindowed, ""},
        {{"--windowed", "--fullscreen"},
         "",
         "",
         W::WindowFullScreen,
         "kestrune: --windowed and --fullscreen do not go together"},
        {{"--level", "x"}, "x", "", W::WindowAsSettings, ""},
        {{"--level"}, "", "", W::WindowAsSettings, "kestrune: --level needs a file"},
        {{"--music", ""}, "", "", W::WindowAsSettings, "kestrune: --music needs a file"},
        {{"--lvl", "x"},
         "",
         "",
         W::WindowAsSettings,
         "kestrune: unknown argument '--lvl'; kestrune --help lists the options"},
        {{"LEVEL1.PHD"},
         "",
         "",
         W::WindowAsSettings,
         "kestrune: unknown argument 'LEVEL1.PHD'; kestrune --help lists the options"},
        {{"--help", "-x"},
         "",
         "",
         W::WindowAsSettings,
         "kestrune: unknown argument '-x'; kestrune --help lists the options"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        GameCommandLine line = parseGameCommandLine(c.args, "");
        EXPECT_EQ(line.error, c.error);
        // The row with --help and then -x is the telling one: help is asked for first, but the
        // unknown argument after it wins and the answer must stay empty.
        EXPECT_TRUE(line.error.empty() || line.answer.empty()) << "bad arguments print no help";
        if (!c.error.empty()) continue;
        EXPECT_EQ(line.levelPath, c.level);
        EXPECT_EQ(line.musicPath, c.music);
        EXPECT_EQ(line.window, c.window);
        EXPECT_EQ(line.answer, "");
    }
}

TEST(GameCommandLine, AnswersHelpAndVersion) {
    EXPECT_EQ(parseGameCommandLine({"--version"}, "").answer, "kestrune " KESTRUNE_VERSION "\n");
    std::string built = parseGameCommandLine({"--help"}, "").answer;
    // rfind with a start of 0 can match only at the very beginning, so a result of 0 means the
    // help opens with the usage line, not merely that it contains it.
    EXPECT_EQ(built.rfind(
                  "usage: kestrune [--level FILE [--watch]] [--music FILE] [--windowed | --fullscreen]\n", 0),
              0u)
        << built;
    // With an empty second argument the sentence ends at the current folder; the installed case
    // below expects the same sentence to go on and name the folder passed in.
    EXPECT_NE(built.find("in the current folder.\n"), std::string::npos) << built;
    for (const char* named :
         {"--level FILE", "--watch", "--music FILE", "--windowed", "--fullscreen", "--version", "F5", "F9",
          "F2", "F8", "F12", "Esc", "Alt+Enter", "R (hold)", "settings.txt"})
        EXPECT_NE(built.find(named), std::string::npos) << named;
    // Help comes after --version here, and its text must still be in the answer.
    std::string installed = parseGameCommandLine({"--version", "--help"}, "/usr/share/kestrune").answer;
    EXPECT_NE(installed.find("in the current folder, then in\n/usr/share/kestrune.\n"), std::string::npos)
        << installed;
}

TEST(GameCommandLine, ChoosesTheFilesToPlay) {
    fs::create_directories("here");
    fs::create_directories("levels");
    // The unnamed stream closes at the end of the statement, so the file is on disk before a case
    // looks for it. The word inside is no real level: choosing files goes by their presence, not
    // their contents.
    std::ofstream("LEVEL2_DEMO.PHD") << "level";
    std::ofstream("levels/mine.phd") << "level";
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::string level, music, message;
    } cases[] = {
        {{}, true, "LEVEL2_DEMO.PHD", "05.ogg", ""},
        {{"--music", "tune.ogg"}, true, "LEVEL2_DEMO.PHD", "tune.ogg", ""},
        {{"--level", "levels/mine.phd"},
         true,
         "levels/mine.phd",
         (fs::path("levels") / "05.ogg").string(),
         ""},
        {{"--level", "levels/mine.phd", "--music", "m.ogg"}, true, "levels/mine.phd", "m.ogg", ""},
        {{"--level", "levels/none.phd"},
         false,
         "",
         "",
         "Kestrune: cannot open the level file levels/none.phd (no such file)"},
        {{"--level", "levels"},
         false,
         "",
         "",
         "Kestrune: cannot open the level file levels (is a directory)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        GameOptions options;
        std::string message;
        // Without --music the tune is taken from the level's own folder: levels/mine.phd gives
        // 05.ogg inside levels, while a name given with --music is kept as it stands. The test
        // creates no music file, so a missing one must not make the choice fail.
        EXPECT_EQ(chooseGameFiles(parseGameCommandLine(c.args, ""), "/here", "", options, message), c.ok);
        // The message starts empty for each case, so an accepted row also proves that success
        // writes nothing into it.
        EXPECT_EQ(message, c.message);
        if (!c.ok) continue;
        EXPECT_EQ(options.levelPath, c.level);
        EXPECT_EQ(options.musicPath, c.music);
        EXPECT_FALSE(options.watchLevel);
    }
    // --watch asks for the level to be built again as its file changes.
    GameOptions options;
    std::string message;
    // Here --watch stands before the --level it belongs to, so the order of the two must not
    // matter.
    ASSERT_TRUE(chooseGameFiles(parseGameCommandLine({"--watch", "--level", "levels/mine.phd"}, ""), "/here",
                                "", options, message));
    EXPECT_TRUE(options.watchLevel);
}

}  // namespace
