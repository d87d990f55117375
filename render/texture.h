// The level's 8-bit tiles, turned through the palette into one 1024 x 1024
// RGBA atlas of 4 x 4 tile slots, with a block of opaque white texels for
// untextured geometry.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "level/level_data.h"

constexpr int32_t AtlasSize = 1024;

// One GL texture; deleting it deletes the GL object.
class Texture {
public:
    // Uploads width x height RGBA texels (the caller keeps them) to unit 0.
    Texture(const uint8_t* texels, int32_t width, int32_t height);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    uint32_t glTexture = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The atlas texels, row after row from texel row 0: tile i at
// (256 * (i mod 4), 256 * (i div 4)), palette index 0 transparent, and the
// white block at (1020..1023, 1020..1023). Texels no tile covers are zero.
std::vector<uint8_t> buildAtlasTexels(const LevelData& level);

// The level texture. A level without tiles gets a single white texel
// instead, so its geometry still draws in its colours.
std::unique_ptr<Texture> buildAtlas(const LevelData& level);
