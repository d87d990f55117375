#include "render/geometry.h"

#include <gtest/gtest.h>

#include "tests/render/fixtures.h"

namespace {

// The spans in g are positions in the arrays of a, so the two are kept together for as long as a
// test reads either.
struct Built {
    GeometryBuilder g;
    GeometryArrays a;
};

std::unique_ptr<Built> build(const LevelData& level) {
    auto b = std::make_unique<Built>();
    b->g.build(level, b->a);
    return b;
}

void expectSpan(const IndexSpan& s, int32_t first, int32_t count, int32_t vertex) {
    EXPECT_EQ(s.firstIndex, first);
    EXPECT_EQ(s.indexCount, count);
    EXPECT_EQ(s.firstVertex, vertex);
}

// The first two values are the atlas position. The last two depend on the vertex: a sprite keeps
// its corner offset there, a room face its animation group and frame. Copying them to a std::array
// lets one EXPECT_EQ compare all four.
std::array<int16_t, 4> texCoord(const Vertex& v) {
    return {v.texCoord[0], v.texCoord[1], v.texCoord[2], v.texCoord[3]};
}

// The four edges all differ, so a corner that takes the wrong edge shows up in the comparison.
SpriteTexture spriteTexture(uint16_t tile, uint8_t u, uint8_t v, uint16_t w, uint16_t h) {
    SpriteTexture t;
    t.tile = tile;
    t.u = u;
    t.v = v;
    t.width = w;
    t.height = h;
    t.left = -10;
    t.top = -20;
    t.right = 30;
    t.bottom = 40;
    return t;
}

// Rooms with and without faces and sprites, a mesh and a sprite sequence:
// every part lies directly after the one before, in buffer order.
TEST(GeometryBuilder, RangesFollowBufferOrder) {
    LevelData l = baseLevel();
    l.spriteTextures = {spriteTexture(0, 0, 0, 256, 256), spriteTexture(0, 8, 8, 256, 256)};
    // The room stands at x = 2048, yet its sprite is expected at x = 1024 below: vertex
    // coordinates stay relative to the room.
    Room full = emptyRoom(2048, 0, 1, 1, 0, 2048);
    full.vertices = {{0, 0, 0, 0}, {1024, 0, 0, 0}, {1024, 0, 1024, 0}, {0, 0, 1024, 0}};
    full.quads = {{{0, 1, 2, 3}, 0}};
    full.triangles = {{{0, 1, 2}, 0}, {{0, 2, 3}, 0}};
    // Each pair is a room vertex and a sprite texture, so the first sprite stands at vertex 1,
    // which is (1024, 0, 0).
    full.sprites = {{1, 0}, {2, 1}};
    Room facesOnly = full;
    facesOnly.sprites.clear();
    // The faceless room sits in the middle to show that an empty span still gets the current
    // position and moves nothing after it.
    l.rooms = {full, emptyRoom(0, 0, 1, 1, 0, 2048), facesOnly};
    MeshDesc m;
    m.vertices = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    m.lights = {0, 0, 0, 0};
    m.textured = {{{0, 1, 2, 3}, 0}};
    m.coloured = {{{0, 1, 2}, 4}};
    appendMesh(l.meshData, m);
    MeshDesc point;  // no faces
    point.vertices = {{0, 0, 0}};
    point.lights = {0};
    appendMesh(l.meshData, point);
    // Only the first mesh is listed here, yet two are expected below, so meshes must be found by
    // going through the mesh data and not through this table.
    l.meshOffsets = {0};
    l.spriteSequences = {{900, 2, 0}};
    auto b = build(roundTrip(l));
    const GeometryBuilder& g = b->g;

    ASSERT_EQ(g.roomRanges.size(), 3u);
    // A quad takes 4 vertices and 6 indices, a triangle 3 and 3; faces share no vertices. This
    // room therefore has 4 + 2 x 3 = 10 vertices and 6 + 2 x 3 = 12 indices.
    expectSpan(g.roomRanges[0].geometry, 0, 12, 0);   // 1 quad, 2 triangles: 10 vertices
    expectSpan(g.roomRanges[0].sprites, 12, 12, 10);  // 2 sprites
    expectSpan(g.roomRanges[1].geometry, 24, 0, 18);  // no faces
    expectSpan(g.roomRanges[1].sprites, 24, 0, 18);   // no sprites: after its faces
    expectSpan(g.roomRanges[2].geometry, 24, 12, 18);
    expectSpan(g.roomRanges[2].sprites, 36, 0, 28);
    ASSERT_EQ(g.meshCount, 2);
    // One quad and one triangle: 6 + 3 = 9 indices and 4 + 3 = 7 vertices, so the next range
    // starts at index 45 and vertex 35.
    expectSpan(g.meshes[0].range, 36, 9, 28);
    EXPECT_EQ(g.meshes[0].offset, 0);
    expectSpan(g.meshes[1].range, 45, 0, 35);
    EXPECT_GT(g.meshes[1].offset, 0);
    ASSERT_EQ(g.sequenceRanges.size(), 1u);
    expectSpan(g.sequenceRanges[0], 45, 12, 35);
    expectSpan(g.shadowRange, 57, 24, 43);
    // The shadow comes last with 8 vertices and 24 indices, which makes the totals 43 + 8 = 51 and
    // 57 + 24 = 81.
    EXPECT_EQ(b->a.vertices.size(), 51u);
    EXPECT_EQ(b->a.indices.size(), 81u);

    // Indices count from their range's first vertex, never from the buffer start.
    const auto& idx = b->a.indices;
    EXPECT_EQ(std::vector<uint16_t>(idx.begin(), idx.begin() + 12),
              (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The two sprites of a room share one span, so the second continues at 4. In a sequence each
    // sprite starts again at 0.
    EXPECT_EQ(std::vector<uint16_t>(idx.begin() + 12, idx.begin() + 24),
              (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(std::vector<uint16_t>(idx.begin() + 36, idx.begin() + 45),
              (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6}));
    // Every sprite of a sequence is its own quad from its own first vertex.
    EXPECT_EQ(std::vector<uint16_t>(idx.begin() + 45, idx.begin() + 57),
              (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 0, 1, 2, 0, 2, 3}));
    // A room sprite stands at its vertex with that vertex's shade.
    const Vertex& sprite = b->a.vertices[10];
    EXPECT_EQ(sprite.coord[0], 1024);
    EXPECT_EQ(sprite.coord[2], 0);
    EXPECT_EQ(sprite.normal[3], 0);
}

// The atlas position of a sprite in 16-bit arithmetic, and its corner offsets.
TEST(GeometryBuilder, SpriteRectangleAndCorners) {
    LevelData l = baseLevel();
    // Tile 5 is used below, so the level needs at least six tiles.
    l.tileCount = 6;
    l.tiles.assign(6 * static_cast<size_t>(TileSize), 1);
    l.spriteTextures = {spriteTexture(5, 16, 32, 0x1FFF, 0x0FFF)};
    l.spriteSequences = {{900, 1, 0}};
    auto b = build(roundTrip(l));
    const IndexSpan& s = b->g.sequenceRanges[0];
    const Vertex* v = &b->a.vertices[static_cast<size_t>(s.firstVertex)];
    // Tile 5 lies at (256, 256) in the atlas, so the corner is texel (272, 288): 272 x 32 + 16 =
    // 8720 and 288 x 32 + 16 = 9232. The size is divided by 8 and rounded down: 0x1FFF gives 1023,
    // hence 9743 across, and 0x0FFF gives 511, hence 9743 down. The low-u corners carry the right
    // edge, 30, and the high-u corners the left edge, -10.
    EXPECT_EQ(texCoord(v[0]), (std::array<int16_t, 4>{8720, 9232, 30, -20}));
    EXPECT_EQ(texCoord(v[1]), (std::array<int16_t, 4>{9743, 9232, -10, -20}));
    EXPECT_EQ(texCoord(v[2]), (std::array<int16_t, 4>{9743, 9743, -10, 40}));
    EXPECT_EQ(texCoord(v[3]), (std::array<int16_t, 4>{8720, 9743, 30, 40}));
    for (int k = 0; k < 4; ++k) {
        // All four corners share the sprite's origin; only the offsets in the texture coordinates
        // tell them apart.
        EXPECT_EQ(v[k].coord[0], 0);
        EXPECT_EQ(v[k].color[0], 255);
        EXPECT_EQ(v[k].normal[3], 0);
    }
}

TEST(GeometryBuilder, ShadowDiscIsAFanOfEightCorners) {
    auto b = build(roundTrip(baseLevel()));
    const IndexSpan& s = b->g.shadowRange;
    const Vertex& v0 = b->a.vertices[static_cast<size_t>(s.firstVertex)];
    EXPECT_EQ((std::array<int16_t, 4>{v0.coord[0], v0.coord[1], v0.coord[2], v0.coord[3]}),
              (std::array<int16_t, 4>{473, 0, 195, 0}));
    EXPECT_EQ(texCoord(v0), (std::array<int16_t, 4>{32688, 32688, 0, 0}));
    EXPECT_EQ(v0.normal[3], 1);
    const Vertex& v3 = b->a.vertices[static_cast<size_t>(s.firstVertex) + 3];
    EXPECT_EQ(v3.coord[0], -473);  // 7/8 of a half turn
    EXPECT_EQ(v3.coord[2], 195);
    std::vector<uint16_t> fan(b->a.indices.begin() + s.firstIndex, b->a.indices.end());
    ASSERT_EQ(fan.size(), 24u);
    EXPECT_EQ(std::vector<uint16_t>(fan.begin(), fan.begin() + 6), (std::vector<uint16_t>{0, 0, 1, 1, 0, 2}));
    EXPECT_EQ(std::vector<uint16_t>(fan.end() - 3, fan.end()), (std::vector<uint16_t>{7, 0, 0}));
}

TEST(GeometryBuilder, VertexShade) {
    const struct {
        uint16_t light;
        int shade;
    } cases[] = {{0, 255}, {31, 255}, {32, 254}, {4096, 127}, {8191, 0}, {0xFFFF, 0}, {0x8000, 255}};
    for (const auto& c : cases) EXPECT_EQ(vertexShade(c.light), c.shade) << c.light;
}

// Two groups of 3 and 2 frames; faces take their group's first texture and
// remember group and frame.
TEST(GeometryBuilder, AnimatedTextureGroups) {
    LevelData l = baseLevel();
    l.tileCount = 6;
    l.tiles.assign(6 * TileSize, 1);
    l.objectTextures = {
        objectTexture(0, 0, 0),        // 0: in no group
        objectTexture(1, 0, 0),        // 1: group 1 frame 0
        objectTexture(1, 64, 0),       // 2: group 1 frame 1
        objectTexture(5, 0, 128),      // 3: group 1 frame 2
        objectTexture(2, 16, 16),      // 4: group 2 frame 0
        objectTexture(0x8002, 16, 48)  // 5: group 2 frame 1; high tile bits ignored
    };
    l.animTextureData = {2, 2, 1, 2, 3, 1, 4, 5};
    Room& r = l.rooms[0];
    r.vertices = {{0, 0, 0, 0}, {1024, 0, 0, 0}, {1024, 0, 1024, 0}};
    r.triangles = {{{0, 1, 2}, 5}, {{0, 1, 2}, 0}, {{0, 1, 2}, 3}};
    auto b = build(roundTrip(l));
    const GeometryBuilder& g = b->g;

    ASSERT_EQ(g.animTexRangeCount, 3);
    ASSERT_EQ(g.animTexOffsetCount, 6);
    const float ranges[3][2] = {{0, 1}, {1, 3}, {4, 2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g.animTexRanges[i].x, ranges[i][0]);
        EXPECT_EQ(g.animTexRanges[i].y, ranges[i][1]);
    }
    // uv0 of each frame minus uv0 of its group's first frame, in 1/32 texel.
    const float offsets[6][2] = {{0, 0}, {0, 0}, {64 * 32, 0}, {0, (256 + 128) * 32}, {0, 0}, {0, 32 * 32}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(g.animTexOffsets[i].x, offsets[i][0]) << i;
        EXPECT_EQ(g.animTexOffsets[i].y, offsets[i][1]) << i;
    }
    const auto& v = b->a.vertices;
    // Triangle 0 uses texture 5: group 2's first texture (tile 2 at (512, 0)), frame 1.
    EXPECT_EQ(texCoord(v[0]), (std::array<int16_t, 4>{(512 + 16) * 32 + 16, 16 * 32 + 16, 2, 1}));
    EXPECT_EQ(texCoord(v[1]), (std::array<int16_t, 4>{(512 + 79) * 32 + 16, 16 * 32 + 16, 2, 1}));
    // Triangle 1: in no group.
    EXPECT_EQ(texCoord(v[3]), (std::array<int16_t, 4>{16, 16, 0, 0}));
    EXPECT_EQ(texCoord(v[5]), (std::array<int16_t, 4>{63 * 32 + 16, 63 * 32 + 16, 0, 0}));
    // Triangle 2 uses texture 3: group 1's first (tile 1 at (256, 0)), frame 2.
    EXPECT_EQ(texCoord(v[6]), (std::array<int16_t, 4>{256 * 32 + 16, 16, 1, 2}));
}

TEST(GeometryBuilder, NoAnimatedTexturesGiveTheFixedEntries) {
    // An empty table and a table with a group count of zero must give the same result: one range
    // of one frame with a zero offset, so that group 0, frame 0 can still be looked up.
    for (std::vector<uint16_t> words : {std::vector<uint16_t>{}, std::vector<uint16_t>{0}}) {
        LevelData l = baseLevel();
        l.animTextureData = words;
        auto b = build(roundTrip(l));
        ASSERT_EQ(b->g.animTexRangeCount, 1);
        ASSERT_EQ(b->g.animTexOffsetCount, 1);
        EXPECT_EQ(b->g.animTexRanges[0].x, 0.0f);
        EXPECT_EQ(b->g.animTexRanges[0].y, 1.0f);
        EXPECT_EQ(b->g.animTexOffsets[0].x, 0.0f);
        EXPECT_EQ(b->g.animTexOffsets[0].y, 0.0f);
    }
}

// Room corners: position, full-light normal, grey from the vertex light.
TEST(GeometryBuilder, RoomCorners) {
    LevelData l = baseLevel();
    Room& r = l.rooms[0];
    r.vertices = {{1, -2, 3, 0}, {1024, -512, 0, 4096}, {1024, 0, 1024, 8191}, {0, 0, 1024, 32}};
    // Vertices come out in the order the face names them, not in the order the room stores them.
    // Output vertex 0 is therefore room vertex 3 with light 32, shade 254, and output vertex 3 is
    // room vertex 0.
    r.quads = {{{3, 2, 1, 0}, 0}};
    auto b = build(roundTrip(l));
    const Vertex& c0 = b->a.vertices[0];
    EXPECT_EQ((std::array<int16_t, 4>{c0.coord[0], c0.coord[1], c0.coord[2], c0.coord[3]}),
              (std::array<int16_t, 4>{0, 0, 1024, 0}));
    EXPECT_EQ((std::array<uint8_t, 4>{c0.color[0], c0.color[1], c0.color[2], c0.color[3]}),
              (std::array<uint8_t, 4>{254, 254, 254, 255}));
    EXPECT_EQ((std::array<int16_t, 4>{c0.normal[0], c0.normal[1], c0.normal[2], c0.normal[3]}),
              (std::array<int16_t, 4>{0, 0, 0, 1}));
    // Output vertex 2 is room vertex 1, whose light of 4096 gives 127.
    EXPECT_EQ(b->a.vertices[2].color[0], 127);
    EXPECT_EQ(b->a.vertices[3].coord[1], -2);
}

// The three ways a mesh is lit: normals, light values, neither.
TEST(GeometryBuilder, MeshShading) {
    // The three meshes share their corners and faces and differ only in light data, so a
    // difference in colour or normal comes from that alone. In each mesh, vertices 0 to 2 belong
    // to the textured triangle and 3 to 5 to the coloured one.
    LevelData l = baseLevel();
    l.palette[9] = {200, 100, 52};
    MeshDesc base;
    base.vertices = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}};
    base.textured = {{{0, 1, 2}, 0}};
    base.coloured = {{{0, 1, 2}, 0x1209}};  // low byte: palette index 9
    MeshDesc normals = base;
    normals.normals = {{0, -16384, 0}, {16384, 0, 0}, {0, 0, 16384}};
    MeshDesc lights = base;
    lights.lights = {0, 4096, 8191};
    MeshDesc neither = base;
    uint32_t offsets[3];
    offsets[0] = appendMesh(l.meshData, normals);
    offsets[1] = appendMesh(l.meshData, lights);
    offsets[2] = appendMesh(l.meshData, neither);
    // Offsets are in bytes, as appendMesh returns them, and are the keys findMesh is given below.
    l.meshOffsets = {offsets[0], offsets[1], offsets[2]};
    auto b = build(roundTrip(l));
    ASSERT_EQ(b->g.meshCount, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b->g.meshes[i].offset, static_cast<int32_t>(offsets[i]));
        EXPECT_EQ(b->g.findMesh(offsets[i]), &b->g.meshes[i]);
    }
    // Four bytes on is still a 4-byte boundary, so the lookup has to match a record's exact start.
    EXPECT_EQ(b->g.findMesh(offsets[1] + 4), nullptr);  // inside a record, not its start
    // k counts from the mesh's first vertex, not from the start of the buffer.
    auto vertex = [&](int mesh, int k) -> const Vertex& {
        return b->a.vertices[static_cast<size_t>(b->g.meshes[mesh].range.firstVertex + k)];
    };
    auto rgba = [](const Vertex& v) {
        return std::array<int, 4>{v.color[0], v.color[1], v.color[2], v.color[3]};
    };
    auto normal = [](const Vertex& v) {
        return std::array<int, 4>{v.normal[0], v.normal[1], v.normal[2], v.normal[3]};
    };
    // Normals: textured white, coloured in its palette colour, on the white block.
    EXPECT_EQ(normal(vertex(0, 1)), (std::array<int, 4>{16384, 0, 0, 0}));
    EXPECT_EQ(rgba(vertex(0, 0)), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(rgba(vertex(0, 3)), (std::array<int, 4>{200, 100, 52, 255}));
    EXPECT_EQ(texCoord(vertex(0, 3)), (std::array<int16_t, 4>{32688, 32688, 0, 0}));
    EXPECT_EQ(texCoord(vertex(0, 0)), (std::array<int16_t, 4>{16, 16, 0, 0}));
    // Light values: grey for textured and coloured faces alike.
    EXPECT_EQ(normal(vertex(1, 0)), (std::array<int, 4>{0, 0, 0, 1}));
    EXPECT_EQ(rgba(vertex(1, 1)), (std::array<int, 4>{127, 127, 127, 255}));
    // Vertex 5 is the coloured face's third corner, with light 8191. Its shade of 0 replaces the
    // palette colour, which is used only when the mesh has normals.
    EXPECT_EQ(rgba(vertex(1, 5)), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(rgba(vertex(1, 3)), (std::array<int, 4>{255, 255, 255, 255}));
    // Neither: full light.
    EXPECT_EQ(normal(vertex(2, 4)), (std::array<int, 4>{0, 0, 0, 1}));
    // Vertex 4 is on the coloured face, and without normals it too is white instead of its palette
    // colour.
    EXPECT_EQ(rgba(vertex(2, 4)), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(vertex(2, 2).coord[1], 100);
}

}  // namespace

namespace {

// A room's chunks are its faces in their own order, cut into runs of 64
// faces (the last one shorter), each boxed round its corners.
TEST(GeometryBuilder, RoomChunksCoverTheGeometryInOrder) {
    LevelData l = baseLevel();
    l.rooms = {emptyRoom(0, 0, 12, 12, 0, 2048), emptyRoom(20480, 0, 1, 1, 0, 2048),
               emptyRoom(0, 20480, 1, 1, 0, 2048)};
    addFloor(l.rooms[0], 0, 0);
    l.rooms[0].triangles = {{{0, 1, 2}, 0}};
    addFloor(l.rooms[1], 0, 0);
    auto b = build(roundTrip(l));
    const GeometryBuilder& g = b->g;

    const RoomRanges& big = g.roomRanges[0];
    ASSERT_GT(big.chunkCount, 2);
    int32_t next = big.geometry.firstIndex;
    for (int32_t c = big.firstChunk; c < big.firstChunk + big.chunkCount; ++c) {
        const RoomChunk& chunk = g.roomChunks[static_cast<size_t>(c)];
        EXPECT_EQ(chunk.span.firstIndex, next);
        EXPECT_EQ(chunk.span.firstVertex, big.geometry.firstVertex);
        if (c + 1 < big.firstChunk + big.chunkCount) {
            EXPECT_EQ(chunk.span.indexCount, 64 * 6);
        }
        for (int32_t i = chunk.span.firstIndex; i < chunk.span.firstIndex + chunk.span.indexCount; ++i) {
            const Vertex& v = b->a.vertices[static_cast<size_t>(chunk.span.firstVertex +
                                                                b->a.indices[static_cast<size_t>(i)])];
            EXPECT_GE(v.coord[0], chunk.box.min.x);
            EXPECT_LE(v.coord[0], chunk.box.max.x);
            EXPECT_GE(v.coord[2], chunk.box.min.z);
            EXPECT_LE(v.coord[2], chunk.box.max.z);
        }
        next += chunk.span.indexCount;
    }
    EXPECT_EQ(next, big.geometry.firstIndex + big.geometry.indexCount);  // the triangle too

    EXPECT_EQ(g.roomRanges[1].chunkCount, 1);  // one sector: one chunk
    EXPECT_EQ(g.roomRanges[1].firstChunk, big.firstChunk + big.chunkCount);
    EXPECT_EQ(g.roomRanges[2].chunkCount, 0);  // no faces: no chunk
}

}  // namespace

namespace {

// A room of 70 floor faces (two chunks: 64 faces, then 6), the first chunk
// textured with one texture, the second with another, over one tile of
// opaque texels; what the chunks are marked with a transparent texel placed
// here and there.
struct OpaqueCase {
    const char* what;
    int32_t transparentX, transparentY;  // -1: none; tile texel coordinates
    bool firstAtLeftEdge;                // the first texture from texel column 0 on
    bool firstOpaque, secondOpaque;
};

TEST(GeometryBuilder, ChunksAreOpaqueWhenEveryTexelTheyCanSampleIs) {
    const OpaqueCase cases[] = {
        {"every texel opaque", -1, -1, false, true, true},
        {"a transparent texel inside the second texture", 100, 100, false, true, false},
        {"one just outside the first texture's edge (the filter reaches it)", 33, 10, false, false, true},
        {"one two texels outside both", 35, 10, false, true, true},
        {"the first texture at the atlas's left edge: the sampler wraps to the uncovered right edge", -1, -1,
         true, false, true},
    };
    for (const OpaqueCase& c : cases) {
        LevelData l = baseLevel();
        l.tileCount = 1;
        // The tile in slot 0 only: the rest of the atlas is transparent, so
        // textures stay clear of the tile's edges but where a case says.
        l.objectTextures = {objectTexture(0, 1, 1, 31), objectTexture(0, 64, 64, 63)};
        l.rooms = {emptyRoom(0, 0, 7, 10, 0, 2048)};
        addFloor(l.rooms[0], 0, 0);
        for (size_t f = 64; f < l.rooms[0].quads.size(); ++f) l.rooms[0].quads[f].texture = 1;
        if (c.transparentX >= 0) l.tiles[static_cast<size_t>(c.transparentY) * 256 + c.transparentX] = 0;
        if (c.firstAtLeftEdge) l.objectTextures[0] = objectTexture(0, 0, 1, 31);
        GeometryBuilder g;
        GeometryArrays a;
        g.build(l, a);
        markOpaqueChunks(l, g);
        ASSERT_EQ(g.roomChunks.size(), 2u) << c.what;
        EXPECT_EQ(g.roomChunks[0].opaque, c.firstOpaque) << c.what;
        EXPECT_EQ(g.roomChunks[1].opaque, c.secondOpaque) << c.what;
    }
}

}  // namespace
