// The overlay's bitmap font: the printable ASCII characters in a cell of
// 6 x 11 pixels, each glyph 5 x 9 of it (rows 7 and 8 for the descenders).
// The table is made at build time from the drawings in tools/mkfont/glyphs.txt.
#pragma once
#include <cstdint>

constexpr int32_t FontFirstCharacter = 32;
constexpr int32_t FontGlyphCount = 95;
constexpr int32_t FontGlyphWidth = 5;
constexpr int32_t FontGlyphHeight = 9;
constexpr int32_t FontCellWidth = 6;    // one column of space after each glyph
constexpr int32_t FontCellHeight = 11;  // two rows of space below

// Row r of a glyph: bit 4 is the leftmost pixel.
extern const uint8_t FontGlyphRows[FontGlyphCount][FontGlyphHeight];

// The glyph drawn for a character; characters outside the table draw '?'.
inline const uint8_t* fontGlyph(char c) {
    auto code = static_cast<unsigned char>(c);
    int32_t index = code >= FontFirstCharacter && code < FontFirstCharacter + FontGlyphCount
                        ? code - FontFirstCharacter
                        : '?' - FontFirstCharacter;
    return FontGlyphRows[index];
}
