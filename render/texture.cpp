/*
 * Builds the level's atlas in main memory, then hands the bytes to a Texture, whose constructor
 * uploads them before it returns, so the vector can be freed right after. Creating and destroying
 * a Texture both call GL directly, so each needs the GL context to be current.
 */
#include "render/texture.h"

#include "render/gl_functions.h"

Texture::Texture(const uint8_t* texels, int32_t w, int32_t h) : width(w), height(h) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glTexture = name;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, glTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GL's default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // be incomplete without this line.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
}

Texture::~Texture() {
    GLuint name = glTexture;
    glDeleteTextures(1, &name);
}

std::vector<uint8_t> buildAtlasTexels(const LevelData& level) {
    std::vector<uint8_t> texels(static_cast<size_t>(AtlasSize) * AtlasSize * 4, 0);
    uint32_t tiles = level.tileCount < 16 ? level.tileCount : 16;  // validation admits 16
    for (uint32_t i = 0; i < tiles; ++i) {
        const uint8_t* tile = &level.tiles[static_cast<size_t>(i) * TileSize];
        // Slots fill left to right, then down: tile 6 gives x0 = 512 and y0 = 256.
        size_t x0 = 256 * (i % 4), y0 = 256 * (i / 4);
        for (size_t r = 0; r < 256; ++r) {
            uint8_t* row = &texels[((y0 + r) * AtlasSize + x0) * 4];
            for (size_t c = 0; c < 256; ++c) {
                uint8_t p = tile[r * 256 + c];
                const PaletteEntry& e = level.palette[p];
                row[4 * c + 0] = e.red;
                row[4 * c + 1] = e.green;
                row[4 * c + 2] = e.blue;
                // Alpha depends on the index, not the colour, so another entry with entry 0's
                // colour stays opaque.
                row[4 * c + 3] = p == 0 ? 0 : 255;
            }
        }
    }
    // Written after the tiles because slot 15 covers 768 to 1023 both ways and would overwrite the
    // block.
    for (size_t y = 1020; y < 1024; ++y)
        for (size_t x = 1020; x < 1024; ++x)
            for (size_t k = 0; k < 4; ++k) texels[(y * AtlasSize + x) * 4 + k] = 255;
    return texels;
}

std::unique_ptr<Texture> buildAtlas(const LevelData& level) {
    if (level.tileCount == 0) {
        const uint8_t white[4] = {255, 255, 255, 255};
        return std::make_unique<Texture>(white, 1, 1);
    }
    std::vector<uint8_t> texels = buildAtlasTexels(level);
    return std::make_unique<Texture>(texels.data(), AtlasSize, AtlasSize);
}
