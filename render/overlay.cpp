/*
 * Turns boxes and lines of text into coloured quads appended to one list. Quads keep the order of
 * the calls, so a panel has to be added before the text that lies on it. The layout helpers use
 * only their arguments and leave the list alone.
 */
#include "render/overlay.h"

#include <algorithm>

#include "render/font.h"
#include "render/overlay_atlas.h"

void Overlay::box(const OverlayRect& place, vec4 color) {
    vec2 white = whiteTexel();
    list.push_back(OverlayQuad{place, white, white, color});
}

void Overlay::text(float x, float y, int32_t scale, vec4 color, const std::string& line) {
    auto s = static_cast<float>(scale);
    for (size_t i = 0; i < line.size(); ++i) {
        // A space adds no quad, but i still counts it, so the next glyph keeps its column.
        if (line[i] == ' ') continue;
        GlyphPlace glyph = glyphPlace(line[i]);
        OverlayRect place{x + static_cast<float>(i) * FontCellWidth * s, y, FontGlyphWidth * s,
                          FontGlyphHeight * s};
        list.push_back(OverlayQuad{place, glyph.from, glyph.to, color});
    }
}

void Overlay::centredText(const OverlayRect& place, int32_t scale, vec4 color, const std::string& line) {
    float x = place.x + (place.width - textWidth(line, scale)) / 2.0f;
    float y = place.y + (place.height - FontGlyphHeight * static_cast<float>(scale)) / 2.0f;
    text(x, y, scale, color, line);
}

float Overlay::textWidth(const std::string& line, int32_t scale) {
    // The last glyph's trailing column of space does not count.
    if (line.empty()) return 0.0f;
    return static_cast<float>((static_cast<int32_t>(line.size()) * FontCellWidth - 1) * scale);
}

float Overlay::lineHeight(int32_t scale) { return static_cast<float>(FontCellHeight * scale); }

OverlayRect Overlay::centredPanel(float width, float height, int32_t windowWidth, int32_t windowHeight) {
    return OverlayRect{(static_cast<float>(windowWidth) - width) / 2.0f,
                       (static_cast<float>(windowHeight) - height) / 2.0f, width, height};
}

int32_t Overlay::scaleFor(int32_t windowWidth, int32_t windowHeight) {
    // The tighter side decides: 1920 x 720 gives min(3, 2) = 2. A 320 x 200 window gives 0, which
    // the clamp lifts to 1 so the text keeps a size.
    return std::clamp(std::min(windowWidth / 640, windowHeight / 360), 1, 4);
}
