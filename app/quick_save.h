// Quick save and quick load, from F5 / F9 and the pause menu. Each returns the
// one line to show the player (where the save went, or why nothing was done).
#pragma once
#include <string>

bool quickSave(std::string& line);
bool quickLoad(std::string& line);
