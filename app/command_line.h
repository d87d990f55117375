// The game's command line:
//   kestrune [--level FILE [--watch]] [--music FILE] [--windowed | --fullscreen] [--help] [--version]
// --help and --version print a text and end with exit code 0; an unknown
// option, a missing value or a second window choice is one line and exit
// code 2. --watch builds the level again whenever its file changes, for
// level authors.
#pragma once
#include <string>
#include <vector>

struct GameCommandLine {
    std::string levelPath;  // empty: look for LEVEL2_DEMO.PHD as always
    std::string musicPath;  // empty: the music beside the level
    bool watch = false;     // --watch: build the level again when its file changes
    enum Window { WindowAsSettings, WindowWindowed, WindowFullScreen } window = WindowAsSettings;
    std::string answer;  // --help or --version: the text to print, then exit 0
    std::string error;   // the one line for bad arguments, then exit 2
};

// The arguments without the program name. dataFolder is the installed data
// folder the help names, empty for a game run where it was built.
GameCommandLine parseGameCommandLine(const std::vector<std::string>& args, const std::string& dataFolder);

struct GameOptions;

// Points the options at the files to play: the level the command line names
// with the music beside it, or else the level looked for where the game
// always looks (app/level_location.h); --music replaces the music, --watch
// sets watchLevel. False with the one line when the level does not open or
// is found nowhere.
bool chooseGameFiles(const GameCommandLine& line, const std::string& currentFolder,
                     const std::string& dataFolder, GameOptions& options, std::string& message);
