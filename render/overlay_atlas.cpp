/*
 * Lays out the overlay's font texture and answers where things lie in it. The lookups and the
 * texel builder share slotX and slotY, so a change of layout there reaches both. Texture
 * coordinates are texels divided by the texture's size.
 */
#include "render/overlay_atlas.h"

#include <cstddef>

#include "render/font.h"

namespace {

constexpr int32_t SlotWidth = 8, SlotHeight = 16, SlotsPerRow = 16;
constexpr int32_t WhiteSlot = FontGlyphCount;
static_assert((WhiteSlot / SlotsPerRow + 1) * SlotHeight <= OverlayTextureSize);

float texture(int32_t texel) { return static_cast<float>(texel) / OverlayTextureSize; }

int32_t slotX(int32_t slot) { return slot % SlotsPerRow * SlotWidth; }
int32_t slotY(int32_t slot) { return slot / SlotsPerRow * SlotHeight; }

}  // namespace

GlyphPlace glyphPlace(char c) {
    // Rows of all glyphs lie end to end, so the distance from the first glyph's rows divided by
    // the rows per glyph is the slot.
    auto slot = static_cast<int32_t>(fontGlyph(c) - FontGlyphRows[0]) / FontGlyphHeight;
    int32_t x = slotX(slot), y = slotY(slot);
    return GlyphPlace{{texture(x), texture(y)}, {texture(x + FontGlyphWidth), texture(y + FontGlyphHeight)}};
}

vec2 whiteTexel() {
    // Aims at the slot's middle, 4 texels in and 8 down, well away from its neighbours.
    return vec2{texture(slotX(WhiteSlot)) + 0.5f * SlotWidth / OverlayTextureSize,
                texture(slotY(WhiteSlot)) + 0.5f * SlotHeight / OverlayTextureSize};
}

std::vector<uint8_t> overlayTexels() {
    std::vector<uint8_t> texels(OverlayTextureSize * OverlayTextureSize * 4, 255);
    for (size_t i = 3; i < texels.size(); i += 4) texels[i] = 0;
    auto light = [&](int32_t x, int32_t y) {
        texels[static_cast<size_t>((y * OverlayTextureSize + x) * 4 + 3)] = 255;
    };
    // Bit 4 of a row is its leftmost column, so 16 >> column tests from left to right.
    for (int32_t slot = 0; slot < FontGlyphCount; ++slot)
        for (int32_t row = 0; row < FontGlyphHeight; ++row)
            for (int32_t column = 0; column < FontGlyphWidth; ++column)
                if (FontGlyphRows[slot][row] & (16 >> column)) light(slotX(slot) + column, slotY(slot) + row);
    for (int32_t y = 0; y < SlotHeight; ++y)
        for (int32_t x = 0; x < SlotWidth; ++x) light(slotX(WhiteSlot) + x, slotY(WhiteSlot) + y);
    return texels;
}
