// The game's command line: `--help` and `--version` print a text and end
// with exit code 0; `--level FILE` plays that level (with the music beside
// it) and `--watch` builds it again whenever the file changes, for level
// authors. Any other argument is ignored, so the game plays as if started
// without one.
#pragma once
#include <string>
#include <vector>

// The text to print for the arguments (program name not included), or empty
// to play. dataFolder is the installed data folder the help names, empty for
// a game run where it was built.
std::string gameCommandLineAnswer(const std::vector<std::string>& args, const std::string& dataFolder);

struct GameOptions;

// Points the options at what to play: the level --level names, or else the
// one locateGameFiles finds (app/level_location.h); --watch sets
// watchLevel. False with a one-line message when --level has no file after
// it or no level is found.
bool gameOptionsFromCommandLine(const std::vector<std::string>& args, const std::string& currentFolder,
                                const std::string& dataFolder, GameOptions& options, std::string& message);
