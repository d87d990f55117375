// Where the overlay's font lies in its texture: 16 glyphs a row, each in a
// slot of 8 x 16 texels at the slot's top left; the slot after the last glyph
// is all white, for the boxes.
#pragma once
#include <cstdint>
#include <vector>

#include "core/math.h"

constexpr int32_t OverlayTextureSize = 128;

struct GlyphPlace {
    vec2 from, to;  // texture coordinates of the glyph's corners
};

GlyphPlace glyphPlace(char c);
vec2 whiteTexel();

// The texture's RGBA texels: white, with the glyphs' pixels and the white
// slot opaque and the rest clear.
std::vector<uint8_t> overlayTexels();
