// Texture tiles and a palette made from code. A tile is 256 x 256 palette
// indices; the kit paints it as a 4 x 4 grid of 64 x 64 cells, one material
// per cell. Palette index 0 is the only see-through colour.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "level/level_data.h"

enum class Material : uint8_t { Stone, Brick, Wood, Water, Metal, Clear };

constexpr int32_t CellSize = 64;
constexpr int32_t CellsPerTile = 16;

// The kit's palette (components 0..252 as LevelData holds them): index 0
// black; a ramp of 32 shades, dark to light, for each of the five materials
// from index 1; then plain colours for coloured faces.
std::array<PaletteEntry, 256> kitPalette();

// The first palette index of a material's ramp.
uint8_t rampStart(Material m);

// The palette index nearest to a colour (components 0..255), never index 0.
uint8_t nearestColour(const std::array<PaletteEntry, 256>& palette, uint8_t r, uint8_t g, uint8_t b);

// A tile whose 16 cells are painted with the given materials (cell i at
// column i mod 4, row i div 4; missing cells are Stone). The pattern is the
// same for the same seed. Clear paints index 0 with an opaque frame.
std::vector<uint8_t> materialTile(const std::vector<Material>& cells, uint32_t seed = 1);

// An ObjectTexture over a texel rectangle of a tile, corners clockwise from
// the top-left: (u, v), (u + w - 1, v), (u + w - 1, v + h - 1), (u, v + h - 1).
ObjectTexture rectTexture(uint16_t tile, uint8_t u, uint8_t v, uint16_t w, uint16_t h);

// The ObjectTexture of cell `cell` (0..15) of a materialTile.
ObjectTexture cellTexture(uint16_t tile, int32_t cell);

// A SpriteTexture over a texel rectangle, drawn width x height world units
// around its position: left/right and top/bottom are the extents.
SpriteTexture spriteTexture(uint16_t tile, uint8_t u, uint8_t v, uint16_t texelsWide, uint16_t texelsHigh,
                            int16_t left, int16_t top, int16_t right, int16_t bottom);
