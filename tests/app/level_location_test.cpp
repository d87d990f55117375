/*
 * Checks where the game looks for its level: the current folder first, then the data folder if one
 * is given, with the music taken from wherever the level was found. The lookup also records the
 * full paths it tried, from which the message for a missing level is built. The tests share files
 * on disk, so those that look up a level call clear() before they place any. The last test needs
 * no files: it works out the data folder from the program's folder by path alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/level_location.h"

namespace {

namespace fs = std::filesystem;

// The test runs in a scratch folder of its own: "here" is the current folder,
// "data" stands for an installed data folder.
void place(const fs::path& file) {
    // A bare file name has an empty parent path, so the current folder stands in for it.
    fs::create_directories(file.parent_path().empty() ? "." : file.parent_path());
    std::ofstream(file) << "level";
}

// A path as the system writes it: with its own separator.
std::string in(const std::string& folder, const char* name) { return (fs::path(folder) / name).string(); }

// Leaves an empty data folder and no level in either place. Without it the row for the data folder
// would still find the file that an earlier row put in the current one.
void clear() {
    fs::remove("LEVEL2_DEMO.PHD");
    fs::remove_all("data");
    fs::create_directory("data");
}

TEST(LevelLocation, TheCurrentFolderFirstThenTheDataFolder) {
    const std::string here = "/home/player/games";
    const std::string data = "data";
    struct Case {
        const char* label;
        bool inCurrent, inData;
        bool found;
        std::string level, music;
    } cases[] = {
        {"in both", true, true, true, "LEVEL2_DEMO.PHD", "05.ogg"},
        {"in the current folder", true, false, true, "LEVEL2_DEMO.PHD", "05.ogg"},
        {"in the data folder", false, true, true, in("data", "LEVEL2_DEMO.PHD"), in("data", "05.ogg")},
        {"nowhere", false, false, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        clear();
        if (c.inCurrent) place("LEVEL2_DEMO.PHD");
        if (c.inData) place("data/LEVEL2_DEMO.PHD");
        // The folder passed as here need not exist: the level is opened by its relative name, and
        // here only completes the path listed in tried.
        LevelLocation where = locateLevel(here, data);
        EXPECT_EQ(where.found, c.found);
        EXPECT_EQ(where.levelPath, c.level);
        EXPECT_EQ(where.musicPath, c.music);
        // Looked no further than where the level was.
        std::vector<std::string> tried = {in(here, "LEVEL2_DEMO.PHD")};
        // With the level in both places the data folder must not appear in the list, since the
        // search stops at the first hit.
        if (!c.inCurrent) tried.push_back(in("data", "LEVEL2_DEMO.PHD"));
        EXPECT_EQ(where.tried, tried);
    }
}

TEST(LevelLocation, AGameRunWhereItWasBuiltLooksInTheCurrentFolderOnly) {
    clear();
    // A level the search must not find: an empty data folder means there is no second place, not a
    // default one.
    place("data/LEVEL2_DEMO.PHD");
    LevelLocation where = locateLevel("/src/kestrune/build", "");
    EXPECT_FALSE(where.found);
    EXPECT_EQ(where.tried, std::vector<std::string>{in("/src/kestrune/build", "LEVEL2_DEMO.PHD")});
    EXPECT_EQ(missingLevelMessage(where), "Kestrune: cannot open the level file: tried " +
                                              in("/src/kestrune/build", "LEVEL2_DEMO.PHD") +
                                              " (no such file)");
}

TEST(LevelLocation, TheMissingLevelLineNamesEveryPlaceTried) {
    clear();
    // The trailing slash must not be doubled when the file name is joined on.
    std::string message = missingLevelMessage(locateLevel("/home/player", "/usr/share/kestrune/"));
    EXPECT_EQ(message, "Kestrune: cannot open the level file: tried " +
                           in("/home/player", "LEVEL2_DEMO.PHD") + " (no such file), then " +
                           in("/usr/share/kestrune/", "LEVEL2_DEMO.PHD") + " (no such file)");

    GameOptions options;
    std::string failure;
    EXPECT_FALSE(locateGameFiles("/home/player", "data", options, failure));
    EXPECT_EQ(failure, "Kestrune: cannot open the level file: tried " +
                           in("/home/player", "LEVEL2_DEMO.PHD") + " (no such file), then " +
                           in("data", "LEVEL2_DEMO.PHD") + " (no such file)");
    place("data/LEVEL2_DEMO.PHD");
    // The same call succeeds once the file is there, so an earlier miss is not remembered.
    ASSERT_TRUE(locateGameFiles("/home/player", "data", options, failure));
    EXPECT_EQ(options.levelPath, in("data", "LEVEL2_DEMO.PHD"));
    EXPECT_EQ(options.musicPath, in("data", "05.ogg"));
}

// The relative part is joined on and its .. folded away: /usr/bin/ with ../share/kestrune gives
// /usr/share/kestrune, with no slash left at the end. If either part is empty the result is empty,
// which locateLevel takes as having no data folder.
TEST(LevelLocation, TheInstalledDataFolderIsFoundFromTheProgramsFolder) {
    struct Case {
        std::string programFolder, fromProgram, want;
    } cases[] = {
        {"/usr/bin/", "../share/kestrune", "/usr/share/kestrune"},  // SDL's form, with the slash
        {"/tmp/stage/usr/local/bin", "../share/kestrune", "/tmp/stage/usr/local/share/kestrune"},
        {"/opt/kestrune/bin/", "../share/kestrune/", "/opt/kestrune/share/kestrune"},
        {"/usr/bin/", "", ""},          // the game run where it was built
        {"", "../share/kestrune", ""},  // the program's folder unknown
    };
    for (const Case& c : cases)
        EXPECT_EQ(installedDataFolder(c.programFolder, c.fromProgram), c.want) << c.programFolder;
}

}  // namespace
