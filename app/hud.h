// The player's state over the picture, drawn with the overlay: the health
// bar while health has just changed or is low, the air bar under water
// while the air is not full, the keys carried, a line when a key hole wanted
// a key the player lacks, and once the level has ended its end picture (the
// time taken, what was found, the key that plays it again).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "render/overlay.h"

class World;

constexpr float HealthShownFor = 3.0f;  // seconds after health changed
constexpr int32_t LowHealth = 30;       // at or below it the bar stays
constexpr float KeyNoteShownFor = 2.0f;

// What the screen shows of the player, from the World and what the screen
// saw of it before (health changes are told by the world's clock).
struct HudView {
    bool health = false;
    float healthFraction = 1.0f;
    bool air = false;
    float airFraction = 1.0f;
    int32_t keys = 0;
    bool keyWanted = false;
    std::vector<std::string> endLines;  // empty while the level goes on
};

// Remembers the health it last saw, so call it once for each picture.
HudView hudView(const World& world);

void drawHud(Overlay& overlay, const HudView& view, int32_t windowWidth, int32_t windowHeight);
