#include "app/command_line.h"

#include <algorithm>

#include "app/game.h"
#include "app/level_location.h"

namespace {

std::string helpText(const std::string& dataFolder) {
    std::string places = dataFolder.empty() ? "in the current folder.\n"
                                            : "in the current folder, then in\n" + dataFolder + ".\n";
    return "usage: kestrune [--level FILE [--watch]] [--help | --version]\n"
           "Plays the level LEVEL2_DEMO.PHD with its music 05.ogg, found " + places +
           "--level FILE plays that level file, with the 05.ogg beside it; --watch builds\n"
           "it again, keeping your place, each time the file changes (for level authors).\n"
           "\n"
           "  W / S      run forward / step back      A / D   turn\n"
           "  Space      jump                         Shift   walk\n"
           "  E          action: grab, pick up, pull, climb out of water\n"
           "  under water: S / W   pitch up / down, Space   swim\n"
           "  right mouse button and drag: orbit the camera\n"
           "  R (hold)   slow motion                  Alt+Enter   full screen\n"
           "\n"
           "Close the window to quit. A missing or damaged level is reported in one\n"
           "line and the game exits with 1.\n";
}

}  // namespace

std::string gameCommandLineAnswer(const std::vector<std::string>& args, const std::string& dataFolder) {
    auto given = [&](const char* option) { return std::find(args.begin(), args.end(), option) != args.end(); };
    if (given("--help")) return helpText(dataFolder);
    if (given("--version")) return std::string("kestrune ") + KESTRUNE_VERSION + "\n";
    return "";
}

bool gameOptionsFromCommandLine(const std::vector<std::string>& args, const std::string& currentFolder,
                                const std::string& dataFolder, GameOptions& options, std::string& message) {
    auto level = std::find(args.begin(), args.end(), "--level");
    options.watchLevel = std::find(args.begin(), args.end(), "--watch") != args.end();
    if (level == args.end()) return locateGameFiles(currentFolder, dataFolder, options, message);
    if (level + 1 == args.end() || level[1].empty()) {
        message = "Kestrune: --level needs the level file after it";
        return false;
    }
    options.levelPath = level[1];
    options.musicPath = musicBesideLevel(options.levelPath);
    return true;
}
