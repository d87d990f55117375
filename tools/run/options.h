// The runner's command line. The contract is fixed; later changes only add.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct RunOptions {
    std::string level = "LEVEL2_DEMO.PHD";
    std::string music;    // empty: 05.ogg beside the level, as the game finds it
    int32_t turns = 300;  // with --load, after the save's turn; with --replay, at most this many
    bool turnsGiven = false;
    int32_t turnMs = 33;
    uint32_t clockStart = 0;  // the clock's first reading; the run may pass its wrap
    std::string input;
    std::string trace;
    bool render = true;
    std::string screenshot;
    int32_t screenshotEvery = 0;
    std::string screenshotDir;
    std::string audioOut;
    int32_t width = 1280, height = 720;
    // --view ROOM / --view-spot N: one picture from the middle of a room or
    // from a camera spot, before any turn; -1 when not asked for.
    int32_t viewRoom = -1, viewSpot = -1;
    bool referenceDrawing = false;  // --reference-drawing: as the reference pictures were drawn
    std::string load;               // start from this save
    std::string save;               // write a save here ...
    int32_t saveAt = -1;            // ... after this turn
    std::string replay;             // play this replay instead of a script
    bool help = false;              // --help: print RunHelp and stop
    bool version = false;           // --version: print the version and stop
};

extern const char* const RunUsage;
// The picture --view or --view-spot writes when --screenshot names none.
std::string viewPictureName(const RunOptions& options);
// What --help prints after the usage: every option and the exit codes.
extern const char* const RunHelp;

// False with message set for bad arguments: one line that starts with
// "kestrune-run:", names the argument and says what it needs.
bool parseRunOptions(const std::vector<std::string>& args, RunOptions& options, std::string& message);
