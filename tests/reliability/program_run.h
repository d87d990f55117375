// A program started through the shell in a folder: how it ended and what it
// printed (standard output and error together).
#pragma once
#include <string>

struct Outcome {
    int status = -1;  // the exit code; -1 when it did not exit (a signal)
    std::string output;
};

// The command's output goes to out.txt in the folder.
Outcome runIn(const std::string& folder, const std::string& command);
