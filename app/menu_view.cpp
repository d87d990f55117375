/*
 * Lays out the pause menu for a window size, finds the row under a point and draws the menu into
 * the overlay. layoutMenu does the measuring, and drawMenu calls it again for each drawing, so
 * nothing is stored between calls. A pointer test agrees with the picture only if its layout comes
 * from the same view and window size. drawNote is separate and draws a single line of text along
 * the bottom edge.
 */
#include "app/menu_view.h"

#include <algorithm>

#include "app/overlay_colours.h"

namespace {

const vec4 Dim = OverlayDim;
const vec4 PanelColor = OverlayPanel;
const vec4 ChosenBox = {0.95f, 0.75f, 0.3f, 0.3f};
const vec4 TitleColor = OverlayTitle;
const vec4 TextColor = OverlayText;
const vec4 ValueColor = {0.65f, 0.85f, 1.0f, 1.0f};
const vec4 LineColor = {0.8f, 0.8f, 0.8f, 1.0f};

// In font pixels, times the scale: the space around the text of a row and
// between the columns, and the panel's margin.
constexpr float RowPadding = 3.0f, ColumnGap = 12.0f, Margin = 10.0f;
constexpr int32_t NarrowestPanel = 24;  // characters, so a short page is no thin strip

// The member pointer picks which column to measure; a view without rows gives 0.
float widest(const MenuView& view, std::string MenuRowView::*field, int32_t scale) {
    float width = 0.0f;
    for (const MenuRowView& row : view.rows) width = std::max(width, Overlay::textWidth(row.*field, scale));
    return width;
}

}  // namespace

MenuLayout layoutMenu(const MenuView& view, int32_t windowWidth, int32_t windowHeight) {
    MenuLayout layout;
    int32_t scale = layout.scale = Overlay::scaleFor(windowWidth, windowHeight);
    auto s = static_cast<float>(scale);
    float rowHeight = Overlay::lineHeight(scale) + 2.0f * RowPadding * s;
    float labels = widest(view, &MenuRowView::label, scale),
          values = widest(view, &MenuRowView::value, scale);
    float values2 = view.twoValues ? widest(view, &MenuRowView::value2, scale) : 0.0f;
    // A column adds its gap only when it has text. At scale 2, with labels 100 wide and values 60,
    // this is 12 + 100 + 24 + 60 = 196.
    float inner = 2.0f * RowPadding * s + labels + (values > 0 ? ColumnGap * s + values : 0) +
                  (values2 > 0 ? ColumnGap * s + values2 : 0);
    // The title and the message line count as well, so a long message widens the panel instead of
    // running out of it.
    inner = std::max({inner, Overlay::textWidth(view.title, scale), Overlay::textWidth(view.line, scale),
                      Overlay::textWidth(std::string(NarrowestPanel, ' '), scale)});
    float width = inner + 2.0f * Margin * s;
    // Two extra row heights hold the title above the rows and the message below: six rows make
    // eight, with the title at 0, the rows at 1 to 6 and the message at 7. The message's place is
    // kept even when it is empty, so the panel's height does not jump.
    float height = rowHeight * static_cast<float>(view.rows.size() + 2) + 2.0f * Margin * s;
    layout.panel = Overlay::centredPanel(width, height, windowWidth, windowHeight);
    float x = layout.panel.x + Margin * s, y = layout.panel.y + Margin * s;
    layout.title = {x, y, inner, rowHeight};
    for (size_t i = 0; i < view.rows.size(); ++i)
        layout.rows.push_back({x, y + rowHeight * static_cast<float>(i + 1), inner, rowHeight});
    layout.line = {x, y + rowHeight * static_cast<float>(view.rows.size() + 1), inner, rowHeight};
    // Has to add up the same parts as the inner width above: with the numbers there, values start
    // at x + 130 and end at x + 190, leaving the 6 of padding on the right.
    layout.valueX = x + RowPadding * s + labels + ColumnGap * s;
    layout.value2X = layout.valueX + values + ColumnGap * s;
    return layout;
}

int32_t menuRowAt(const MenuLayout& layout, float x, float y) {
    for (size_t i = 0; i < layout.rows.size(); ++i) {
        const OverlayRect& r = layout.rows[i];
        // The far edges are left out, so a point on the border of two touching rows belongs to the
        // lower one only.
        if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return static_cast<int32_t>(i);
    }
    return -1;
}

void drawMenu(Overlay& overlay, const MenuView& view, int32_t windowWidth, int32_t windowHeight) {
    MenuLayout layout = layoutMenu(view, windowWidth, windowHeight);
    int32_t scale = layout.scale;
    float padding = RowPadding * static_cast<float>(scale);
    // Drawn from back to front: the dimming, the panel, the chosen row's box, then the text over
    // it.
    overlay.box({0, 0, static_cast<float>(windowWidth), static_cast<float>(windowHeight)}, Dim);
    overlay.box(layout.panel, PanelColor);
    overlay.centredText(layout.title, scale, TitleColor, view.title);
    for (size_t i = 0; i < view.rows.size(); ++i) {
        const OverlayRect& r = layout.rows[i];
        if (static_cast<int32_t>(i) == view.chosen) overlay.box(r, ChosenBox);
        overlay.text(r.x + padding, r.y + padding, scale, TextColor, view.rows[i].label);
        overlay.text(layout.valueX, r.y + padding, scale, ValueColor, view.rows[i].value);
        if (view.twoValues)
            overlay.text(layout.value2X, r.y + padding, scale, ValueColor, view.rows[i].value2);
    }
    overlay.centredText(layout.line, scale, LineColor, view.line);
}

void drawNote(Overlay& overlay, const std::string& note, int32_t windowWidth, int32_t windowHeight) {
    int32_t scale = Overlay::scaleFor(windowWidth, windowHeight);
    auto s = static_cast<float>(scale);
    // Two scaled pixels above and below the text, matching its offset in the band.
    float height = Overlay::lineHeight(scale) + 4.0f * s;
    OverlayRect band{0, static_cast<float>(windowHeight) - height, static_cast<float>(windowWidth), height};
    overlay.box(band, Dim);
    overlay.text(4.0f * s, band.y + 2.0f * s, scale, TextColor, note);
}
