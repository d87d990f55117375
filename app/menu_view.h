// The pause menu on the screen: where its panel, title and rows lie in a
// window of a given size (the pointer's rows are found in the same layout),
// and its drawing into the overlay, over the frozen picture dimmed.
#pragma once
#include <cstdint>
#include <vector>

#include "app/menu.h"
#include "render/overlay.h"

struct MenuLayout {
    int32_t scale = 1;
    OverlayRect panel, title, line;
    std::vector<OverlayRect> rows;
    float valueX = 0, value2X = 0;  // where the value columns start
};

MenuLayout layoutMenu(const MenuView& view, int32_t windowWidth, int32_t windowHeight);

// The row under a point of the window, -1 for none.
int32_t menuRowAt(const MenuLayout& layout, float x, float y);

void drawMenu(Overlay& overlay, const MenuView& view, int32_t windowWidth, int32_t windowHeight);

// One of the game's notes (where a screenshot went, a quick save's result)
// along the bottom of the window.
void drawNote(Overlay& overlay, const std::string& note, int32_t windowWidth, int32_t windowHeight);
