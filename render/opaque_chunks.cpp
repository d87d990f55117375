// Which room chunks are opaque: every atlas texel their faces can sample has
// alpha 255, so blending them changes nothing and they are drawn with it off.
// A texel with alpha 0 beside an opaque one gives the linear filter alphas
// in between, which pass the alpha test and blend, so the rectangle a face
// samples is taken a texel wider on each side.
#include <algorithm>

#include "render/geometry.h"

namespace {

constexpr int32_t AtlasTexels = 1024;
constexpr int32_t TileTexels = 256;

// True when every texel of the atlas rectangle [x0, x1] x [y0, y1] (texel
// columns and rows, inclusive, wrapping round the atlas as the sampler
// does) is opaque. Texels no tile covers are transparent; the white block
// is opaque but is never a face's texture.
bool rectangleOpaque(const LevelData& level, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    uint32_t tiles = std::min<uint32_t>(level.tileCount, 16);
    auto wrap = [](int32_t t) { return (t % AtlasTexels + AtlasTexels) % AtlasTexels; };
    for (int32_t y = y0; y <= y1; ++y) {
        int32_t row = wrap(y);
        for (int32_t x = x0; x <= x1; ++x) {
            int32_t column = wrap(x);
            uint32_t slot = static_cast<uint32_t>((row / TileTexels) * 4 + column / TileTexels);
            if (slot >= tiles) return false;
            size_t at = static_cast<size_t>(slot) * TileSize +
                        static_cast<size_t>(row % TileTexels) * TileTexels +
                        static_cast<size_t>(column % TileTexels);
            if (level.tiles[at] == 0) return false;
        }
    }
    return true;
}

// The atlas rectangle an object texture's corners span, moved by (du, dv)
// texels, a texel wider on each side.
bool textureOpaque(const LevelData& level, const ObjectTexture& t, int32_t du, int32_t dv) {
    int32_t tile = t.tile & 0x3FFF;
    int32_t u0 = 255, v0 = 255, u1 = 0, v1 = 0;
    for (const TextureCorner& c : t.corners) {
        u0 = std::min<int32_t>(u0, c.u >> 8), u1 = std::max<int32_t>(u1, c.u >> 8);
        v0 = std::min<int32_t>(v0, c.v >> 8), v1 = std::max<int32_t>(v1, c.v >> 8);
    }
    int32_t x = TileTexels * (tile % 4) + du, y = TileTexels * (tile / 4) + dv;
    return rectangleOpaque(level, x + u0 - 1, y + v0 - 1, x + u1 + 1, y + v1 + 1);
}

// Per object texture: whether a face with it samples only opaque texels. A
// texture of an animated group is drawn with its group's first texture's
// corners moved to each frame, so every frame must be.
std::vector<bool> opaqueObjectTextures(const LevelData& level) {
    std::vector<bool> opaque(level.objectTextures.size());
    if (level.tileCount == 0) {  // the atlas is one white texel
        opaque.assign(opaque.size(), true);
        return opaque;
    }
    for (size_t t = 0; t < opaque.size(); ++t)
        opaque[t] = textureOpaque(level, level.objectTextures[t], 0, 0);
    const auto& words = level.animTextureData;
    std::vector<bool> grouped(opaque.size());
    size_t w = 1;
    for (int32_t group = 0; !words.empty() && group < words[0]; ++group) {
        int32_t n = static_cast<int16_t>(words[w++]);
        const ObjectTexture& first = level.objectTextures[words[w]];
        bool all = true;
        for (int32_t k = 0; k <= n; ++k) {
            const ObjectTexture& frame = level.objectTextures[words[w + k]];
            auto texel = [](const ObjectTexture& t, bool v) {
                int32_t tile = t.tile & 0x3FFF;
                return v ? TileTexels * (tile / 4) + (t.corners[0].v >> 8)
                         : TileTexels * (tile % 4) + (t.corners[0].u >> 8);
            };
            all = all && textureOpaque(level, first, texel(frame, false) - texel(first, false),
                                       texel(frame, true) - texel(first, true));
        }
        for (int32_t k = 0; k <= n; ++k) {
            size_t member = words[w + k];
            if (!grouped[member]) opaque[member] = all;  // a texture takes the first group that lists it
            grouped[member] = true;
        }
        w += static_cast<size_t>(n) + 1;
    }
    return opaque;
}

}  // namespace

void markOpaqueChunks(const LevelData& level, GeometryBuilder& g) {
    std::vector<bool> opaque = opaqueObjectTextures(level);
    for (size_t r = 0; r < level.rooms.size(); ++r) {
        const Room& room = level.rooms[r];
        const RoomRanges& ranges = g.roomRanges[r];
        for (int32_t c = 0; c < ranges.chunkCount; ++c)
            g.roomChunks[static_cast<size_t>(ranges.firstChunk + c)].opaque = true;
        // Chunks hold the room's faces in order, quads then triangles, ChunkFaces a chunk.
        size_t face = 0;
        auto mark = [&](uint16_t texture) {
            RoomChunk& chunk = g.roomChunks[static_cast<size_t>(ranges.firstChunk) + face++ / RoomChunkFaces];
            chunk.opaque = chunk.opaque && opaque[texture];
        };
        for (const RoomQuad& q : room.quads) mark(q.texture);
        for (const RoomTriangle& t : room.triangles) mark(t.texture);
    }
}
