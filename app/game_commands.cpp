/*
 * Maps each command to the module that carries it out; quick save and quick load share one helper
 * that puts their line on screen.
 */
#include "app/game_commands.h"

#include <string>

#include "app/game.h"
#include "app/menu.h"
#include "app/quick_save.h"
#include "app/replay.h"
#include "app/screenshot_file.h"

namespace {

// The command's bool is dropped: its line is shown on success and failure alike.
void show(bool (*command)(std::string&)) {
    std::string line;
    command(line);
    showGameLine(line);
}

void restart() {
    std::string message;
    // Only a failure has a line to show.
    if (!restartGame(message)) showGameLine(message);
}

}  // namespace

void runGameCommand(GameCommand command) {
    switch (command) {
        case CommandNone: break;
        case CommandMenu: openMenu(); break;
        case CommandRestart: restart(); break;
        case CommandQuickSave: show(quickSave); break;
        case CommandQuickLoad: show(quickLoad); break;
        case CommandReplay: toggleReplayRecording(); break;
        case CommandScreenshot: requestScreenshot(); break;
    }
}
