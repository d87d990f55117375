// Levels made with the level kit for the robustness checks: they use the
// character and every kind of record, so that damage anywhere in the file
// and play of every object kind can be tried on them.
#pragma once
#include <cstdint>

#include "level/level_data.h"

// Two rooms side by side with a water room below a corner of the first, a step and a
// slope; the character, a switch, a door, a launcher, a looping creature, a
// frozen object and a gated object; triggers that switch them and send the
// camera to a fixed spot; sprites, a static mesh, an animated texture group
// and sounds. Every block of the file holds something.
LevelData objectsLevel();

// One plain room with a step and only the character.
LevelData hallLevel();

// One hall with the character standing on a trigger that fires a launcher,
// facing +x, at x = launcherX, again and again.
LevelData launcherLevel(int32_t launcherX);
