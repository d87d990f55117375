// One JSON line per turn: the player, the camera, the trigger flags, every
// Item in use and the number of sound channels, after the turn's steps.
#pragma once
#include <cstdint>
#include <string>

class World;

std::string traceLine(const World& world, int32_t turn);

// The shortest decimal that reads back as the same float; null if not finite.
std::string jsonFloat(float value);
