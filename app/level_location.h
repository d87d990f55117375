// Where the game finds the files it plays: the level in the current folder
// first, then in the data folder of an installed game; the music is taken
// from the folder the level was found in.
#pragma once
#include <string>
#include <vector>

struct LevelLocation {
    bool found = false;
    std::string levelPath;           // the level file to open
    std::string musicPath;           // the music beside it
    std::vector<std::string> tried;  // every level file looked for, in full, in order
    std::vector<std::string> why;    // for each tried and not opened: why not
};

// currentFolder is the current folder in full, for messages only: a level
// there is opened by its bare name, as the game always has. dataFolder is
// the installed data folder, empty for a game run where it was built.
LevelLocation locateLevel(const std::string& currentFolder, const std::string& dataFolder);

// The one line for a level found nowhere, naming every place tried and why
// it did not open there.
std::string missingLevelMessage(const LevelLocation& location);

// The music file beside a level file, where the game looks for it.
std::string musicBesideLevel(const std::string& levelPath);

// Empty when the file opens for reading, else why not ("no such file").
std::string whyFileDoesNotOpen(const std::string& path);

struct GameOptions;

// Points the options at the level and music that locateLevel finds; false
// with missingLevelMessage when the level is in none of the places.
bool locateGameFiles(const std::string& currentFolder, const std::string& dataFolder, GameOptions& options,
                     std::string& message);

// The data folder of an installed game: `fromProgram` (the data folder
// relative to the program's folder, as the build laid them out) joined to
// the program's own folder and tidied; empty when either is empty.
std::string installedDataFolder(const std::string& programFolder, const std::string& fromProgram);
