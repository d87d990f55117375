// The stock sprites: one tile of 16 cells of 64 x 64 texels, painted from
// code, and the sequences of the pick-ups and effects drawn from it. Index 0
// is see-through.
#include <algorithm>
#include <cmath>

#include "tools/levelkit/stock_parts.h"

namespace {

// Cells of the tile: a row of a gem turning, the key (two turns) and the
// health pack, a row of flames, a row of spray rings widening.
constexpr int32_t GemCells = 0, KeyCells = 4, HealthCell = 6, FlameCells = 8, RingCells = 12;

// shade(x, y) over -1..1 each gives a palette index, or -1 for see-through.
template <typename Shade>
void paint(std::vector<uint8_t>& tile, int32_t cell, Shade&& shade) {
    int32_t u0 = (cell % 4) * CellSize, v0 = (cell / 4) * CellSize;
    for (int32_t v = 0; v < CellSize; ++v)
        for (int32_t u = 0; u < CellSize; ++u) {
            double x = (u - 31.5) / 32.0, y = (v - 31.5) / 32.0;
            int32_t s = shade(x, y);
            if (s >= 0) tile[static_cast<size_t>((v0 + v) * 256 + u0 + u)] = static_cast<uint8_t>(s);
        }
}

// A diamond narrowing and widening as it turns.
void paintGem(std::vector<uint8_t>& tile, int32_t frame) {
    uint8_t ramp = rampStart(Material::Metal);
    double w = 0.25 + 0.5 * std::fabs(std::cos(frame * 0.785));
    paint(tile, GemCells + frame, [&](double x, double y) {
        double d = std::fabs(x) / w + std::fabs(y) / 0.8;
        if (d > 1) return -1;
        return ramp + 31 - static_cast<int32_t>(d * 20) + (x > 0 ? 0 : -4);
    });
}

// A key standing on its tip: a ring at the top, the shaft, two teeth;
// `narrow` draws it turned half away.
void paintKey(std::vector<uint8_t>& tile, int32_t cell, double narrow) {
    uint8_t ramp = rampStart(Material::Wood);
    paint(tile, cell, [&](double x, double y) {
        double sx = x / narrow;
        double ring = std::hypot(sx, y + 0.5);
        bool bow = ring < 0.45 && ring > 0.2;
        bool shaft = std::fabs(sx) < 0.13 && y > -0.1 && y < 0.95;
        bool teeth = sx > 0 && sx < 0.42 && ((y > 0.4 && y < 0.58) || (y > 0.72 && y < 0.9));
        if (!bow && !shaft && !teeth) return -1;
        return ramp + 31 - static_cast<int32_t>(std::fabs(sx) * 10);
    });
}

// A white box with a red cross.
void paintHealth(std::vector<uint8_t>& tile) {
    auto palette = kitPalette();
    int32_t white = nearestColour(palette, 236, 236, 236), red = nearestColour(palette, 216, 24, 24);
    paint(tile, HealthCell, [&](double x, double y) {
        if (std::fabs(x) > 0.8 || std::fabs(y) > 0.6) return -1;
        bool cross = (std::fabs(x) < 0.14 && std::fabs(y) < 0.45) ||
                     (std::fabs(y) < 0.14 && std::fabs(x) < 0.45);
        return cross ? red : white;
    });
}

// A flame: a teardrop pointing up, swaying.
void paintFlame(std::vector<uint8_t>& tile, int32_t frame) {
    uint8_t ramp = rampStart(Material::Brick);
    double sway = 0.15 * std::sin(frame * 1.6);
    paint(tile, FlameCells + frame, [&](double x, double y) {
        double w = 0.55 * std::sqrt(std::max(0.0, (y + 0.9 - 0.1 * frame) / 1.8));
        double d = std::fabs(x - sway * (1 - y)) / std::max(w, 0.01);
        if (y < -0.9 + 0.1 * frame || y > 0.9 || d > 1) return -1;
        return ramp + 31 - static_cast<int32_t>(d * 16) - (y > 0.5 ? 8 : 0);
    });
}

// A ring of spray, wider each frame.
void paintRing(std::vector<uint8_t>& tile, int32_t frame) {
    uint8_t ramp = rampStart(Material::Water);
    paint(tile, RingCells + frame, [&](double x, double y) {
        double r = std::hypot(x, y), radius = 0.25 + 0.22 * frame;
        if (std::fabs(r - radius) > 0.12) return -1;
        return ramp + 31 - frame * 4;
    });
}

// How a type is drawn: which cells in turn, and the sprite's half width
// and height in world units (standing on its position).
struct SpriteLook {
    int16_t type;
    std::vector<int32_t> cells;
    int16_t half, height;
};

const std::vector<SpriteLook>& spriteLooks() {
    static const std::vector<SpriteLook> looks = {
        {TypeGem, {GemCells, GemCells + 1, GemCells + 2, GemCells + 3}, 128, 256},
        {TypeKey, {KeyCells, KeyCells + 1}, 160, 256},
        {TypeHealth, {HealthCell}, 160, 256},
        {TypeLaunchFlash, {FlameCells, FlameCells + 1, FlameCells + 2, FlameCells + 3}, 128, 256},
        {TypeImpact, {RingCells, RingCells + 1, RingCells + 2, RingCells + 3}, 96, 160},
        {TypeSplash, {RingCells, RingCells + 1, RingCells + 2, RingCells + 3}, 384, 512},
    };
    return looks;
}

}  // namespace

std::vector<uint8_t> stockSpriteTile() {
    std::vector<uint8_t> tile(static_cast<size_t>(TileSize), 0);
    for (int32_t f = 0; f < 4; ++f) {
        paintGem(tile, f);
        paintFlame(tile, f);
        paintRing(tile, f);
    }
    paintKey(tile, KeyCells, 1.0);
    paintKey(tile, KeyCells + 1, 0.45);
    paintHealth(tile);
    return tile;
}

std::vector<SpriteTexture> stockSprites(int16_t type, uint16_t tile) {
    for (const SpriteLook& look : spriteLooks()) {
        if (look.type != type) continue;
        std::vector<SpriteTexture> sprites;
        for (int32_t cell : look.cells)
            sprites.push_back(spriteTexture(tile, static_cast<uint8_t>((cell % 4) * CellSize),
                                            static_cast<uint8_t>((cell / 4) * CellSize), CellSize, CellSize,
                                            static_cast<int16_t>(-look.half),
                                            static_cast<int16_t>(-look.height), look.half, 0));
        return sprites;
    }
    return {};
}
