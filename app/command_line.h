// The game's command line: it takes no options and answers only `--help`
// and `--version`, by printing a text and ending with exit code 0. Any other
// argument is ignored, so the game plays as if started without one.
#pragma once
#include <string>
#include <vector>

// The text to print for the arguments (program name not included), or empty
// to play. dataFolder is the installed data folder the help names, empty for
// a game run where it was built.
std::string gameCommandLineAnswer(const std::vector<std::string>& args, const std::string& dataFolder);
