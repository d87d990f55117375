/*
 * Generates the kit's palette, paints material tiles as indexes into it, and fills in the texture
 * and sprite records that point into tiles. The palette keeps 0 for see-through, then has a ramp
 * of 32 shades for each of five materials (1..160), fixed colours (161..176) and greys up to 255.
 * Painting depends on that layout: a texel is its material's rampStart plus a shade of 0..31. All
 * noise comes from a hash of position and seed, so equal arguments give equal tiles.
 */
#include "tools/levelkit/texture.h"

#include <algorithm>
#include <cmath>

namespace {

struct Tint {
    int r, g, b;  // the lightest shade, 0..63
};
// The order has to match the values of Material, since both kitPalette and rampStart number the
// ramps by it.
constexpr Tint Tints[] = {
    {52, 50, 46},  // stone
    {58, 30, 20},  // brick
    {50, 34, 16},  // wood
    {14, 34, 58},  // water
    {44, 48, 54},  // metal
};
constexpr int Ramp = 32;

// Small integer hash: the same texel and seed always give the same noise.
uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so the products may overflow without harm.
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Gives 0..range - 1; range has to be above zero.
int noise(int x, int y, uint32_t seed, int range) {
    return static_cast<int>(hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) %
                            static_cast<uint32_t>(range));
}

// Shade 0..31 of one texel of a 64 x 64 cell.
int shade(Material m, int x, int y, uint32_t seed) {
    switch (m) {
        case Material::Stone: {
            // Dividing by 8 gives each 8 x 8 block one blotch of 0..5. With fine noise of -3..3 on
            // top, shades run from 15 to 26.
            int blotch = noise(x / 8, y / 8, seed, 6);
            return std::clamp(18 + blotch + noise(x, y, seed + 1, 7) - 3, 0, 31);
        }
        case Material::Brick: {
            // Odd rows shift by half a brick: the upright joints fall at x = 0 and 32 in even
            // rows, at 16 and 48 in odd ones.
            int row = y / 16, offset = (row % 2) * 16;
            bool mortar = y % 16 < 2 || (x + offset) % 32 < 2;
            return mortar ? 8 + noise(x, y, seed, 3)
                          : 20 + noise((x + offset) / 32, row, seed, 6) + noise(x, y, seed + 2, 4);
        }
        case Material::Wood: {
            // Each band of four rows shifts the grain by 0..4 texels, which breaks up its straight
            // lines.
            double grain = std::sin((x + noise(0, y / 4, seed, 5)) * 0.6) * 4.0;
            bool seam = y % 16 == 0;
            return seam ? 6 : std::clamp(18 + static_cast<int>(grain) + noise(x, y, seed, 3), 0, 31);
        }
        case Material::Water: {
            double wave = std::sin(x * 0.2 + std::sin(y * 0.15) * 2.0) * 5.0;
            return std::clamp(20 + static_cast<int>(wave) + noise(x, y, seed, 3), 0, 31);
        }
        case Material::Metal: {
            // Each 32 x 32 plate has four rivets, one near each corner.
            bool rivet = (x % 32 == 4 || x % 32 == 27) && (y % 32 == 4 || y % 32 == 27);
            bool seam = x % 32 == 0 || y % 32 == 0;
            return rivet ? 31 : seam ? 10 : 22 + noise(x, y / 16, seed, 3);
        }
        case Material::Clear: break;
    }
    return 0;
}

uint8_t texel(Material m, int x, int y, uint32_t seed) {
    // Clear has no ramp of its own, so it is dealt with before rampStart(m) could be used. Its
    // frame borrows a metal shade, and its middle is the only place a 0 is painted.
    if (m == Material::Clear) {
        bool frame = x < 4 || y < 4 || x >= CellSize - 4 || y >= CellSize - 4;
        return frame ? static_cast<uint8_t>(rampStart(Material::Metal) + 16) : 0;
    }
    return static_cast<uint8_t>(rampStart(m) + shade(m, x, y, seed));
}

constexpr Tint Colours[] = {
    {63, 63, 63}, {0, 0, 0},    {63, 0, 0},   {0, 63, 0},  {0, 0, 63},   {63, 63, 0},
    {63, 0, 63},  {0, 63, 63},  {63, 32, 0},  {32, 16, 8}, {40, 40, 40}, {20, 20, 20},
    {63, 48, 40}, {48, 32, 24}, {16, 32, 16}, {32, 0, 0},
};

}  // namespace

// The 1 skips the see-through index: stone starts at 1, wood at 65, metal at 129.
uint8_t rampStart(Material m) { return static_cast<uint8_t>(1 + Ramp * static_cast<int>(m)); }

std::array<PaletteEntry, 256> kitPalette() {
    std::array<PaletteEntry, 256> p{};
    for (int m = 0; m < 5; ++m)
        for (int s = 0; s < Ramp; ++s) {
            const Tint& t = Tints[m];
            // The darkest shade is 4/35 of the tint and the lightest the tint itself. Dividing
            // before the times 4 keeps 6-bit steps: stone's red of 52 goes from 5 * 4 = 20 up to
            // 208.
            auto c = [&](int v) { return static_cast<uint8_t>((v * (s + 4) / (Ramp + 3)) * 4); };
            p[static_cast<size_t>(1 + Ramp * m + s)] = {c(t.r), c(t.g), c(t.b)};
        }
    int next = 1 + Ramp * 5;
    for (const Tint& t : Colours)
        p[static_cast<size_t>(next++)] = {static_cast<uint8_t>(t.r * 4), static_cast<uint8_t>(t.g * 4),
                                          static_cast<uint8_t>(t.b * 4)};
    for (int i = next; i < 256; ++i) {  // a grey ramp fills the rest
        // Runs from 0 at the first free index to 63 * 4 = 252 at 255.
        uint8_t v = static_cast<uint8_t>(((i - next) * 63 / (255 - next)) * 4);
        p[static_cast<size_t>(i)] = {v, v, v};
    }
    return p;
}

uint8_t nearestColour(const std::array<PaletteEntry, 256>& palette, uint8_t r, uint8_t g, uint8_t b) {
    int best = 1;
    long bestDistance = -1;
    // Starting at 1 keeps a colour from ever matching the see-through index. On a tie the lower
    // index wins.
    for (int i = 1; i < 256; ++i) {
        const PaletteEntry& e = palette[static_cast<size_t>(i)];
        long d = long(e.red - r) * (e.red - r) + long(e.green - g) * (e.green - g) +
                 long(e.blue - b) * (e.blue - b);
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return static_cast<uint8_t>(best);
}

std::vector<uint8_t> materialTile(const std::vector<Material>& cells, uint32_t seed) {
    std::vector<uint8_t> tile(TileSize, 0);
    for (int c = 0; c < CellsPerTile; ++c) {
        // Cells past the end of the list are stone; entries beyond the tile's last cell are
        // ignored.
        Material m = c < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(c)] : Material::Stone;
        // Cells run four to a row: cell 6 starts at (128, 64).
        int cx = (c % 4) * CellSize, cy = (c / 4) * CellSize;
        for (int y = 0; y < CellSize; ++y)
            for (int x = 0; x < CellSize; ++x)
                tile[static_cast<size_t>((cy + y) * 256 + cx + x)] = texel(
                    m, x, y, seed * 16 + static_cast<uint32_t>(c));
    }
    return tile;
}

ObjectTexture rectTexture(uint16_t tile, uint8_t u, uint8_t v, uint16_t w, uint16_t h) {
    ObjectTexture t;
    t.tile = tile;
    auto hiByte = [](int texel) { return static_cast<uint16_t>(std::clamp(texel, 0, 255) << 8); };
    // Corners name the last texel inside, not the one after: u 64 and w 64 give 64 and 127, stored
    // as 0x4000 and 0x7F00. The clamp holds a rectangle that passes the tile's edge at 255.
    int u1 = u + w - 1, v1 = v + h - 1;
    t.corners[0] = {hiByte(u), hiByte(v)};
    t.corners[1] = {hiByte(u1), hiByte(v)};
    t.corners[2] = {hiByte(u1), hiByte(v1)};
    t.corners[3] = {hiByte(u), hiByte(v1)};
    return t;
}

ObjectTexture cellTexture(uint16_t tile, int32_t cell) {
    return rectTexture(tile, static_cast<uint8_t>((cell % 4) * CellSize),
                       static_cast<uint8_t>((cell / 4) * CellSize), CellSize, CellSize);
}

// Without the less one, a sprite 256 texels wide would wrap to 0 in 16 bits; with it, it is 65535.
// The four sides are world units relative to the sprite's position, with up negative.
SpriteTexture spriteTexture(uint16_t tile, uint8_t u, uint8_t v, uint16_t texelsWide, uint16_t texelsHigh,
                            int16_t left, int16_t top, int16_t right, int16_t bottom) {
    // width and height count 1/256 texel, less one: the renderer's extent is
    // (width >> 3) atlas units of 1/32 texel.
    auto extent = [](uint16_t texels) { return static_cast<uint16_t>(texels * 256 - 1); };
    return {tile, u, v, extent(texelsWide), extent(texelsHigh), left, top, right, bottom};
}
