// A level program of an author's own: its source defines makeLevel(), and
// the library levelkit_main brings the program's main, which writes that
// level to the path it is given (LEVEL2_DEMO.PHD by default) and reads it
// back with the engine's own loader, so a level the game would refuse is
// reported at once. scripts/build-level builds such a program from one
// source file; docs/levelkit.md walks through it.
#pragma once
#include "level/level_data.h"
#include "tools/levelkit/builder.h"
#include "tools/levelkit/character.h"
#include "tools/levelkit/stock.h"

// The whole level, as the game will load it.
LevelData makeLevel();
