/*
 * Reads the arguments into a GameCommandLine, then turns that into the paths and the watch switch
 * of GameOptions. parseGameCommandLine opens no file and ends with at most one of answer and error
 * filled, so a caller looks at those two before passing the result to chooseGameFiles. The window
 * choice stays in the GameCommandLine; chooseGameFiles does not copy it.
 */
#include "app/command_line.h"

#include <functional>
#include <map>

#include "app/controls_text.h"
#include "app/game.h"
#include "app/level_location.h"

namespace {

std::string helpText(const std::string& dataFolder) {
    std::string places = dataFolder.empty() ? "in the current folder.\n"
                                            : "in the current folder, then in\n" + dataFolder + ".\n";
    return "usage: kestrune [--level FILE [--watch]] [--music FILE] [--windowed | --fullscreen]\n"
           "                [--help] [--version]\n"
           "Plays the level LEVEL2_DEMO.PHD with its music 05.ogg, found " +
           places +
           "\n"
           "  --level FILE   play this level instead, with the 05.ogg beside it\n"
           "  --watch        with --level: build it again, keeping your place, each time\n"
           "                 the file changes (for level authors)\n"
           "  --music FILE   play this music instead (an Ogg Vorbis file)\n"
           "  --windowed     start in a window      --fullscreen   start in full screen\n"
           "  --help         this text              --version      the program's version\n"
           "\n"
           "A dart, a hard landing or running out of air takes health; at none the level\n"
           "starts again. A key hole wants the key its level holds; the level's goal ends\n"
           "the level, and action plays it again.\n"
           "\n"
           "Controls, as first bound (the pause menu's Settings and the settings file\n"
           "change them; a row's setting is key_NAME and pad_NAME, NAME as in the README):\n" +
           controlsHelpText() +
           "\n"
           "Settings are kept in settings.txt of the configuration folder, saves and\n"
           "replays go into the data folder and screenshots into the pictures folder:\n"
           "$XDG_CONFIG_HOME/kestrune, $XDG_DATA_HOME/kestrune and XDG_PICTURES_DIR/Kestrune\n"
           "(~/.config/kestrune, ~/.local/share/kestrune, ~/Pictures/Kestrune) on Linux,\n"
           "%APPDATA%\\Kestrune and your Pictures\\Kestrune on Windows.\n"
           "\n"
           "Close the window (or Quit in the pause menu) to quit. A missing or damaged\n"
           "level is reported in one line and the game exits with 1; bad arguments\n"
           "exit with 2.\n";
}

}  // namespace

GameCommandLine parseGameCommandLine(const std::vector<std::string>& args, const std::string& dataFolder) {
    GameCommandLine line;
    // The same window flag twice is accepted; only two different ones are an error, whichever
    // comes first.
    auto chooseWindow = [&](GameCommandLine::Window window) {
        if (line.window != GameCommandLine::WindowAsSettings && line.window != window)
            line.error = "kestrune: --windowed and --fullscreen do not go together";
        line.window = window;
    };
    const std::map<std::string, std::function<void(const std::string&)>> flags = {
        {"--windowed", [&](const std::string&) { chooseWindow(GameCommandLine::WindowWindowed); }},
        {"--fullscreen", [&](const std::string&) { chooseWindow(GameCommandLine::WindowFullScreen); }},
        {"--watch", [&](const std::string&) { line.watch = true; }},
        {"--help", [&](const std::string&) { line.answer = helpText(dataFolder); }},
        {"--version",
         [&](const std::string&) {
             // --help assigns without this test, so with both flags the help text wins in either
             // order.
             if (line.answer.empty()) line.answer = std::string("kestrune ") + KESTRUNE_VERSION + "\n";
         }},
    };
    // Each option points at the member of line that takes its value; given twice, the last value
    // stays.
    const std::map<std::string, std::string*> withValue = {{"--level", &line.levelPath},
                                                           {"--music", &line.musicPath}};
    // Stops at the first error, so the message names the earliest bad argument and later ones are
    // not looked at.
    for (size_t i = 0; i < args.size() && line.error.empty(); ++i) {
        const std::string& a = args[i];
        if (auto flag = flags.find(a); flag != flags.end()) {
            flag->second(a);
        } else if (auto option = withValue.find(a); option != withValue.end()) {
            // An empty value counts as missing, because an empty path in GameCommandLine means
            // that the option was not given.
            if (i + 1 >= args.size() || args[i + 1].empty())
                line.error = "kestrune: " + a + " needs a file";
            else
                *option->second = args[++i];
        } else {
            line.error = "kestrune: unknown argument '" + a + "'; kestrune --help lists the options";
        }
    }
    // An earlier flag may have filled the answer before the error: --help --nosuch ends with the
    // error alone.
    if (!line.error.empty()) line.answer.clear();
    return line;
}

bool chooseGameFiles(const GameCommandLine& line, const std::string& currentFolder,
                     const std::string& dataFolder, GameOptions& options, std::string& message) {
    if (line.levelPath.empty()) {
        if (!locateGameFiles(currentFolder, dataFolder, options, message)) return false;
    } else {
        // An empty reason means the file opens. Testing before the options are written leaves them
        // as they were when the level is refused.
        std::string why = whyFileDoesNotOpen(line.levelPath);
        if (!why.empty()) {
            message = "Kestrune: cannot open the level file " + line.levelPath + " (" + why + ")";
            return false;
        }
        options.levelPath = line.levelPath;
        options.musicPath = musicBesideLevel(line.levelPath);
    }
    // Comes after both branches, so it replaces the music chosen by either. The file is not tested
    // here; startMusic in app/game.cpp reports one that does not play and the game goes on silent.
    if (!line.musicPath.empty()) options.musicPath = line.musicPath;
    options.watchLevel = line.watch;
    return true;
}
