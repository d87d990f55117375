// What the commands of the table of controls do (app/controls.h): the pause
// menu, restart, quick save and load, the replay and the screenshot. Each
// that has something to say shows one line (app/game.h's showGameLine).
#pragma once
#include "app/controls.h"

void runGameCommand(GameCommand command);
