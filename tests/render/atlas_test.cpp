#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "render/gl_functions.h"
#include "render/texture.h"
#include "tests/render/fixtures.h"

namespace {

std::array<int, 4> texel(const std::vector<uint8_t>& atlas, int x, int y) {
    const uint8_t* t = &atlas[(static_cast<size_t>(y) * AtlasSize + x) * 4];
    return {t[0], t[1], t[2], t[3]};
}

// Sixteen tiles, each filled with its own palette index (tile i: index i + 1),
// with a few marked texels.
LevelData sixteenTiles() {
    LevelData l = baseLevel();
    l.tileCount = 16;
    l.tiles.assign(16 * TileSize, 0);
    for (int i = 0; i < 16; ++i) {
        std::memset(&l.tiles[static_cast<size_t>(i) * TileSize], i + 1, TileSize);
        l.palette[i + 1] = {static_cast<uint8_t>(4 * i), static_cast<uint8_t>(100 + 4 * i), 8};
    }
    l.palette[0] = {252, 252, 252};
    l.tiles[5 * TileSize + 3 * 256 + 7] = 0;  // tile 5, row 3, column 7: transparent
    l.tiles[15 * TileSize + 255 * 256 + 255] = 2;
    return l;
}

TEST(Atlas, TilesLieInAFourByFourGrid) {
    LevelData l = roundTrip(sixteenTiles());
    std::vector<uint8_t> a = buildAtlasTexels(l);
    ASSERT_EQ(a.size(), 4u * 1024 * 1024);
    const struct {
        int tile, x, y;
    } starts[] = {{0, 0, 0}, {5, 256, 256}, {3, 768, 0}, {12, 0, 768}, {15, 768, 768}};
    for (const auto& s : starts) {
        EXPECT_EQ(texel(a, s.x, s.y), (std::array<int, 4>{4 * s.tile, 100 + 4 * s.tile, 8, 255}))
            << "tile " << s.tile;
        EXPECT_EQ(texel(a, s.x + 255, s.y + 250)[1], 100 + 4 * s.tile) << "tile " << s.tile;
    }
    // Row r, column c of a tile is atlas texel (x0 + c, y0 + r), not flipped.
    EXPECT_EQ(texel(a, 256 + 7, 256 + 3)[3], 0);
    EXPECT_EQ(texel(a, 256 + 3, 256 + 7)[3], 255);
}

TEST(Atlas, IndexZeroIsTheOnlyTransparentColour) {
    LevelData l = roundTrip(sixteenTiles());
    std::vector<uint8_t> a = buildAtlasTexels(l);
    // Index 0 has alpha 0 whatever the palette holds there.
    EXPECT_EQ(texel(a, 256 + 7, 256 + 3), (std::array<int, 4>{252, 252, 252, 0}));
    EXPECT_EQ(texel(a, 256 + 8, 256 + 3)[3], 255);
}

TEST(Atlas, WhiteBlockInTheLastCorner) {
    for (uint32_t tiles : {16u, 1u}) {
        LevelData l = sixteenTiles();
        l.tileCount = tiles;
        l.tiles.resize(static_cast<size_t>(tiles) * TileSize);
        std::vector<uint8_t> a = buildAtlasTexels(roundTrip(l));
        for (int y = 1020; y < 1024; ++y)
            for (int x = 1020; x < 1024; ++x)
                EXPECT_EQ(texel(a, x, y), (std::array<int, 4>{255, 255, 255, 255})) << tiles;
        EXPECT_EQ(texel(a, 1019, 1023)[3], tiles == 16 ? 255 : 0);
        if (tiles == 16) {
            EXPECT_EQ(texel(a, 1019, 1019)[1], 160);
        }
    }
    // Coordinate 32688 is the centre of texel 1021 of the white block.
    EXPECT_EQ((32688 - 16) / 32, 1021);
    EXPECT_EQ((32688 - 16) % 32, 0);
}

// The look-up reports the first entry point that the driver lacks.
TEST(GLFunctions, MissingEntryPointIsNamed) {
    static std::string absent;
    static int dummy;
    GLLookup lookup = [](const char* name) -> void* {
        return absent == name ? nullptr : static_cast<void*>(&dummy);
    };
    const char* missing = "unset";
    absent = "none";
    EXPECT_TRUE(loadGLFunctions(lookup, &missing));
    EXPECT_EQ(missing, nullptr);
    for (const char* name : {"glActiveTexture", "glBufferData", "glDisableVertexAttribArray"}) {
        absent = name;
        EXPECT_FALSE(loadGLFunctions(lookup, &missing));
        ASSERT_NE(missing, nullptr);
        EXPECT_STREQ(missing, name);
    }
    EXPECT_FALSE(loadGLFunctions(nullptr, &missing));
    EXPECT_STREQ(missing, "glActiveTexture");
}

}  // namespace
