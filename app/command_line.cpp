/*
 * Decides whether the program prints a text or plays. Options match as whole arguments at any
 * position, and an empty answer means play.
 */
#include "app/command_line.h"

#include <algorithm>

namespace {

std::string helpText(const std::string& dataFolder) {
    // With the data folder /opt/k the sentence ends "in the current folder, then in", a line break
    // and "/opt/k."; this is the order in which locateLevel tries them.
    std::string places = dataFolder.empty() ? "in the current folder.\n"
                                            : "in the current folder, then in\n" + dataFolder + ".\n";
    return "usage: kestrune [--help | --version]\n"
           "Plays the level LEVEL2_DEMO.PHD with its music 05.ogg, found " + places +
           "\n"
           "  W / S      run forward / step back      A / D   turn\n"
           "  Space      jump                         Shift   walk\n"
           "  E          action: grab, pick up, pull, climb out of water\n"
           "  right mouse button and drag: orbit the camera\n"
           "  R (hold)   slow motion                  Alt+Enter   full screen\n"
           "\n"
           "Close the window to quit. A missing or damaged level is reported in one\n"
           "line and the game exits with 1.\n";
}

}  // namespace

std::string gameCommandLineAnswer(const std::vector<std::string>& args, const std::string& dataFolder) {
    auto given = [&](const char* option) { return std::find(args.begin(), args.end(), option) != args.end(); };
    // Help is tested first, so `--version --help` prints the help whatever the order of the
    // arguments.
    if (given("--help")) return helpText(dataFolder);
    if (given("--version")) return std::string("kestrune ") + KESTRUNE_VERSION + "\n";
    return "";
}
