// Quick save and quick load, from F5 / F9 and the pause menu. Each returns the
// one line to show the player (where the save went, or why nothing was done).
#pragma once
#include <string>

bool quickSave(std::string& line);
bool quickLoad(std::string& line);

// This game has made or loaded a quick save (since forgetQuickSave): a death
// then goes back to it rather than to the level's start. A quick save left by
// an earlier game is the player's to load, never loaded for them.
bool quickSaveOfThisGame();
void forgetQuickSave();
