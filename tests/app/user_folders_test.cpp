/*
 * Checks which folders the program uses for its configuration, data and pictures, and that missing
 * folders can be made. The table test hands userFoldersFrom a made-up environment through
 * callbacks, so the rules of Linux and Windows are both checked on either system. The other tests
 * use the real process environment, pointed at scratch homes, and real folders below the working
 * directory.
 */
#include "app/user_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/user_home.h"

namespace {

namespace fs = std::filesystem;

using Environment = std::map<std::string, std::string>;

// Runs the folder rules on a map in place of the process environment; userDirs is the text of the
// desktop's user-dirs.dirs file.
UserFolders foldersFor(const Environment& environment, bool windows, const std::string& userDirs = "") {
    auto lookup = [&](const char* variable) {
        auto it = environment.find(variable);
        return it == environment.end() ? std::string() : it->second;
    };
    // The file can be read below the default configuration folder or below /cfg, the
    // XDG_CONFIG_HOME of the cases; at other paths there is nothing to read.
    auto readFile = [&](const std::string& path) {
        return path == "/home/ann/.config/user-dirs.dirs" || path == "/cfg/user-dirs.dirs" ? userDirs : "";
    };
    return userFoldersFrom(lookup, readFile, windows);
}

TEST(UserFolders, FollowTheEnvironmentOfEachSystem) {
    struct Case {
        const char* label;
        Environment environment;
        bool windows;
        std::string userDirs;
        UserFolders want;
    } cases[] = {
        {"linux defaults",
         {{"HOME", "/home/ann"}},
         false,
         "",
         {"/home/ann/.config/kestrune", "/home/ann/.local/share/kestrune", "/home/ann/Pictures/Kestrune"}},
        {"XDG homes",
         {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "/cfg"}, {"XDG_DATA_HOME", "/data/"}},
         false,
         "",
         {"/cfg/kestrune", "/data/kestrune", "/home/ann/Pictures/Kestrune"}},
        {"relative XDG values are ignored",
         {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "cfg"}, {"XDG_DATA_HOME", "./d"}},
         false,
         "",
         {"/home/ann/.config/kestrune", "/home/ann/.local/share/kestrune", "/home/ann/Pictures/Kestrune"}},
        {"the desktop's pictures folder",
         {{"HOME", "/home/ann"}},
         false,
         "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         {"/home/ann/.config/kestrune", "/home/ann/.local/share/kestrune", "/home/ann/Bilder/Kestrune"}},
        {"an absolute pictures folder, under an XDG config home",
         {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "/cfg"}},
         false,
         "XDG_PICTURES_DIR=\"/media/shots\"\n",
         {"/cfg/kestrune", "/home/ann/.local/share/kestrune", "/media/shots/Kestrune"}},
        {"XDG_PICTURES_DIR itself",
         {{"HOME", "/home/ann"}, {"XDG_PICTURES_DIR", "/p"}},
         false,
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         {"/home/ann/.config/kestrune", "/home/ann/.local/share/kestrune", "/p/Kestrune"}},
        {"no home", {}, false, "", {"", "", ""}},
        {"no home, one XDG home", {{"XDG_DATA_HOME", "/data"}}, false, "", {"", "/data/kestrune", ""}},
        {"windows",
         {{"APPDATA", "C:\\Users\\ann\\AppData\\Roaming"},
          {"USERPROFILE", "C:\\Users\\ann"},
          {"HOME", "/home/ann"}},
         true,
         "",
         {"C:\\Users\\ann\\AppData\\Roaming\\Kestrune", "C:\\Users\\ann\\AppData\\Roaming\\Kestrune",
          "C:\\Users\\ann\\Pictures\\Kestrune"}},
        {"windows without its variables", {{"HOME", "/home/ann"}}, true, "", {"", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases also fix what wins: XDG_PICTURES_DIR in the environment beats the same name in
        // the file, and a trailing slash as in "/data/" is not doubled. On Windows HOME is
        // ignored, and configuration and data share one folder.
        UserFolders got = foldersFor(c.environment, c.windows, c.userDirs);
        EXPECT_EQ(got.config, c.want.config);
        EXPECT_EQ(got.data, c.want.data);
        EXPECT_EQ(got.pictures, c.want.pictures);
    }
}

TEST(UserFolders, TheProcessEnvironmentIsReadEachTime) {
    std::string home = useScratchHome("home-one");
    // Three levels up from the data folder is the home: /home/ann/.local/share/kestrune leads back
    // to /home/ann.
    EXPECT_EQ(fs::path(userDataFolder()).parent_path().parent_path().parent_path(), fs::path(home));
    // The home changes after a folder has already been asked for, so an answer remembered from the
    // first call would still name home-one.
    std::string other = useScratchHome("home-two");
    EXPECT_EQ(fs::path(userPicturesFolder()), fs::path(other) / "Pictures" / "Kestrune");
    EXPECT_NE(userConfigFolder().find("home-two"), std::string::npos);
}

TEST(UserFolders, EnsureFolderMakesTheMissingFoldersOrSaysWhyNot) {
    std::string why;
    EXPECT_TRUE(ensureFolder("made/inside/here", why)) << why;
    EXPECT_TRUE(fs::is_directory("made/inside/here"));
    EXPECT_TRUE(ensureFolder("made/inside/here", why)) << "an existing folder is fine";

    std::ofstream("a-file") << "in the way";
    // Cleared before each failing call, so that a reason left from an earlier one cannot satisfy
    // the check.
    why.clear();
    EXPECT_FALSE(ensureFolder("a-file", why));
    EXPECT_FALSE(why.empty());
    why.clear();
    // Here the file stands where a parent folder is needed, so the failure comes from further up
    // the path than in the call before.
    EXPECT_FALSE(ensureFolder("a-file/below", why));
    EXPECT_FALSE(why.empty());

    why.clear();
    EXPECT_FALSE(ensureFolder("", why));
    EXPECT_NE(why.find("not known"), std::string::npos) << why;
}

}  // namespace
