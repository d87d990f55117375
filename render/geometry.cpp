#include "render/geometry.h"

#include <algorithm>


uint8_t vertexShade(uint16_t light) {
    int32_t l = static_cast<int16_t>(light);
    return static_cast<uint8_t>(255 - (l >> 5));
}

namespace {

// One mesh record of MeshData, located by a walk over its words.
struct MeshRecord {
    size_t start = 0;  // word index of the record
    int32_t vertexCount = 0;
    size_t vertices = 0;      // word index of the first vertex
    int32_t normalCount = 0;  // > 0 normals, < 0 light values, 0 neither
    size_t shades = 0;        // word index of the first normal or light value
    size_t faces[4] = {};     // word index of each face list's count
    size_t end = 0;           // word index of the next record
};

constexpr int FaceCorners[4] = {4, 3, 4,
                                3};  // textured quads, triangles, coloured quads, triangles

MeshRecord readMeshRecord(const std::vector<uint16_t>& words, size_t start) {
    MeshRecord r;
    r.start = start;
    r.vertexCount = static_cast<int16_t>(words[start + 5]);
    r.vertices = start + 6;
    size_t i = r.vertices + 3 * static_cast<size_t>(r.vertexCount);
    r.normalCount = static_cast<int16_t>(words[i++]);
    r.shades = i;
    i += r.normalCount > 0 ? 3 * static_cast<size_t>(r.normalCount)
                           : static_cast<size_t>(-r.normalCount);
    for (int list = 0; list < 4; ++list) {
        r.faces[list] = i;
        i += 1 + static_cast<size_t>(words[i]) * (FaceCorners[list] + 1);
    }
    r.end = (i + 1) & ~static_cast<size_t>(1);  // records start on 4-byte boundaries
    return r;
}

template <typename F>
void forEachMesh(const std::vector<uint16_t>& words, F&& visit) {
    for (size_t at = 0; at < words.size();) {
        MeshRecord r = readMeshRecord(words, at);
        visit(r);
        at = r.end;
    }
}

// The (u, v) of an object texture's corner in atlas units.
void cornerTexCoord(const ObjectTexture& t, int corner, int16_t& u, int16_t& v) {
    int32_t tile = t.tile & 0x3FFF;
    int32_t column = tile % 4, row = tile / 4;
    u = static_cast<int16_t>((256 * column + (t.corners[corner].u >> 8)) * 32 + 16);
    v = static_cast<int16_t>((256 * row + (t.corners[corner].v >> 8)) * 32 + 16);
}

class Filler {
public:
    Filler(const LevelData& level, GeometryArrays& arrays) : level(level), out(arrays) {}

    int32_t vertexCount() const { return static_cast<int32_t>(out.vertices.size()); }
    int32_t indexCount() const { return static_cast<int32_t>(out.indices.size()); }

    // The group and frame of an object texture, and the texture whose corners
    // the face uses (the group's first).
    void findAnimatedTexture(uint16_t texture, int16_t& range, int16_t& frame,
                             uint16_t& used) const {
        range = 0;
        frame = 0;
        used = texture;
        const auto& words = level.animTextureData;
        if (words.empty()) return;
        size_t w = 1;
        for (int32_t group = 1; group <= words[0]; ++group) {
            int32_t n = static_cast<int16_t>(words[w++]);
            for (int32_t k = 0; k <= n; ++k) {
                if (words[w + k] == texture) {
                    range = static_cast<int16_t>(group);
                    frame = static_cast<int16_t>(k);
                    used = words[w];
                    return;
                }
            }
            w += static_cast<size_t>(n) + 1;
        }
    }

    void writeFaceTexCoords(uint16_t texture, size_t a, int corners) {
        int16_t range, frame;
        uint16_t used;
        findAnimatedTexture(texture, range, frame, used);
        const ObjectTexture& t = level.objectTextures[used];
        for (int k = 0; k < corners; ++k) {
            Vertex& vx = out.vertices[a + k];
            cornerTexCoord(t, k, vx.texCoord[0], vx.texCoord[1]);
            vx.texCoord[2] = range;
            vx.texCoord[3] = frame;
        }
    }

    // Appends the face's indices relative to base and its blank corners;
    // returns the index of its first vertex.
    size_t addFace(int corners, int32_t base) {
        int32_t d = vertexCount() - base;
        static const int quad[6] = {0, 1, 2, 0, 2, 3};
        for (int k = 0; k < (corners == 4 ? 6 : 3); ++k)
            out.indices.push_back(static_cast<uint16_t>(d + quad[k]));
        size_t a = out.vertices.size();
        out.vertices.resize(a + corners, Vertex{});
        return a;
    }

    static void setCorner(Vertex& v, int16_t x, int16_t y, int16_t z, const int16_t normal[4],
                          uint8_t r, uint8_t g, uint8_t b) {
        v.coord[0] = x;
        v.coord[1] = y;
        v.coord[2] = z;
        v.coord[3] = 0;
        for (int i = 0; i < 4; ++i) v.normal[i] = normal[i];
        v.color[0] = r;
        v.color[1] = g;
        v.color[2] = b;
        v.color[3] = 255;
    }

    template <typename Face>
    void addRoomFace(const Room& room, const Face& face, int corners, int32_t base) {
        static const int16_t fullLight[4] = {0, 0, 0, 1};
        size_t a = addFace(corners, base);
        writeFaceTexCoords(face.texture, a, corners);
        for (int k = 0; k < corners; ++k) {
            const RoomVertex& r = room.vertices[face.vertices[k]];
            uint8_t s = vertexShade(r.lighting);
            setCorner(out.vertices[a + k], r.x, r.y, r.z, fullLight, s, s, s);
        }
    }

    void addSprite(int32_t base, int16_t x, int16_t y, int16_t z, uint8_t shade,
                   const SpriteTexture& t) {
        static const int16_t noNormal[4] = {0, 0, 0, 0};
        size_t a = addFace(4, base);
        // 16-bit arithmetic with the whole tile word, as the atlas addresses it.
        uint16_t uMin = static_cast<uint16_t>((256 * (t.tile % 4) + t.u) * 32 + 16);
        uint16_t vMin = static_cast<uint16_t>((256 * (t.tile / 4) + t.v) * 32 + 16);
        uint16_t uMax = static_cast<uint16_t>(uMin + (t.width >> 3));
        uint16_t vMax = static_cast<uint16_t>(vMin + (t.height >> 3));
        const uint16_t corner[4][2] = {{uMin, vMin}, {uMax, vMin}, {uMax, vMax}, {uMin, vMax}};
        const int16_t offset[4][2] = {
            {t.right, t.top}, {t.left, t.top}, {t.left, t.bottom}, {t.right, t.bottom}};
        for (int k = 0; k < 4; ++k) {
            Vertex& v = out.vertices[a + k];
            setCorner(v, x, y, z, noNormal, shade, shade, shade);
            v.texCoord[0] = static_cast<int16_t>(corner[k][0]);
            v.texCoord[1] = static_cast<int16_t>(corner[k][1]);
            v.texCoord[2] = offset[k][0];
            v.texCoord[3] = offset[k][1];
        }
    }

    void addRoom(const Room& room, const RoomRanges& ranges) {
        int32_t base = vertexCount();
        for (const RoomQuad& q : room.quads) addRoomFace(room, q, 4, base);
        for (const RoomTriangle& t : room.triangles) addRoomFace(room, t, 3, base);
        for (const RoomSprite& s : room.sprites) {
            const RoomVertex& r = room.vertices[s.vertex];
            addSprite(ranges.sprites.firstVertex, r.x, r.y, r.z, vertexShade(r.lighting),
                      level.spriteTextures[s.texture]);
        }
    }

    void addMesh(const MeshRecord& r, MeshInfo& info) {
        const auto& words = level.meshData;
        info.offset = static_cast<int32_t>(2 * r.start);
        info.range.firstIndex = indexCount();
        info.range.firstVertex = vertexCount();
        bool normals = r.normalCount > 0;
        for (int list = 0; list < 4; ++list) {
            bool textured = list < 2;
            int corners = FaceCorners[list];
            size_t f = r.faces[list];
            uint16_t count = words[f++];
            for (uint16_t n = 0; n < count; ++n, f += corners + 1) {
                size_t a = addFace(corners, info.range.firstVertex);
                uint16_t word = words[f + corners];  // texture index or colour word
                if (textured) {
                    writeFaceTexCoords(word, a, corners);
                } else {
                    for (int k = 0; k < corners; ++k) {
                        out.vertices[a + k].texCoord[0] = WhiteTexCoord;
                        out.vertices[a + k].texCoord[1] = WhiteTexCoord;
                    }
                }
                const PaletteEntry& p = level.palette[word & 0xFF];
                for (int k = 0; k < corners; ++k) {
                    size_t vi = words[f + k];
                    const uint16_t* xyz = &words[r.vertices + 3 * vi];
                    int16_t normal[4] = {0, 0, 0, 1};
                    uint8_t rgb[3] = {255, 255, 255};
                    if (normals) {
                        for (int c = 0; c < 3; ++c)
                            normal[c] = static_cast<int16_t>(words[r.shades + 3 * vi + c]);
                        normal[3] = 0;
                        if (!textured) rgb[0] = p.red, rgb[1] = p.green, rgb[2] = p.blue;
                    } else if (r.normalCount < 0) {
                        uint8_t s = vertexShade(words[r.shades + vi]);
                        rgb[0] = rgb[1] = rgb[2] = s;
                    }  // no normals and no light values: full light
                    setCorner(out.vertices[a + k], static_cast<int16_t>(xyz[0]),
                              static_cast<int16_t>(xyz[1]), static_cast<int16_t>(xyz[2]), normal,
                              rgb[0], rgb[1], rgb[2]);
                }
            }
        }
        info.range.indexCount = indexCount() - info.range.firstIndex;
    }

    void addShadowDisc() {
        static const int16_t fullLight[4] = {0, 0, 0, 1};
        int32_t base = vertexCount();
        for (int k = 0; k < 8; ++k) {
            float theta = static_cast<float>(k) * PI / 4.0f + PI / 8.0f;
            Vertex v{};
            setCorner(v, static_cast<int16_t>(cosFloat(theta) * 512.0f), 0,
                      static_cast<int16_t>(sinFloat(theta) * 512.0f), fullLight, 255, 255, 255);
            v.texCoord[0] = v.texCoord[1] = WhiteTexCoord;
            out.vertices.push_back(v);
        }
        (void)base;
        for (int k = 0; k < 8; ++k) {
            out.indices.push_back(static_cast<uint16_t>(k));
            out.indices.push_back(0);
            out.indices.push_back(static_cast<uint16_t>((k + 1) % 8));
        }
    }

private:
    const LevelData& level;
    GeometryArrays& out;
};

}  // namespace

void buildAnimatedTextures(const LevelData& level, GeometryBuilder& g) {
    const auto& words = level.animTextureData;
    int32_t groups = words.empty() ? 0 : words[0];
    g.animTexRanges.assign(1, vec2{0.0f, 1.0f});
    g.animTexOffsets.assign(1, vec2{0.0f, 0.0f});
    size_t w = 1;
    for (int32_t group = 0; group < groups; ++group) {
        int32_t n = static_cast<int16_t>(words[w++]);
        float first = static_cast<float>(g.animTexOffsets.size());
        g.animTexRanges.push_back(vec2{first, static_cast<float>(n + 1)});
        int16_t u0, v0;
        cornerTexCoord(level.objectTextures[words[w]], 0, u0, v0);
        for (int32_t k = 0; k <= n; ++k) {
            int16_t u, v;
            cornerTexCoord(level.objectTextures[words[w + k]], 0, u, v);
            g.animTexOffsets.push_back(
                vec2{static_cast<float>(u - u0), static_cast<float>(v - v0)});
        }
        w += static_cast<size_t>(n) + 1;
    }
    g.animTexRangeCount = static_cast<int32_t>(g.animTexRanges.size());
    g.animTexOffsetCount = static_cast<int32_t>(g.animTexOffsets.size());
}

void GeometryBuilder::build(const LevelData& level, GeometryArrays& arrays) {
    buildAnimatedTextures(level, *this);

    // Sizes pass: every range but the meshes' is known before a vertex is written.
    int32_t v = 0, i = 0;
    roomRanges.assign(level.rooms.size(), RoomRanges{});
    for (size_t r = 0; r < level.rooms.size(); ++r) {
        const Room& room = level.rooms[r];
        int32_t quads = static_cast<int32_t>(room.quads.size());
        int32_t triangles = static_cast<int32_t>(room.triangles.size());
        int32_t sprites = static_cast<int32_t>(room.sprites.size());
        roomRanges[r].geometry = {i, 6 * quads + 3 * triangles, v};
        i += 6 * quads + 3 * triangles;
        v += 4 * quads + 3 * triangles;
        roomRanges[r].sprites = {i, 6 * sprites, v};
        i += 6 * sprites;
        v += 4 * sprites;
    }
    meshCount = 0;
    forEachMesh(level.meshData, [&](const MeshRecord& r) {
        ++meshCount;
        for (int list = 0; list < 4; ++list) {
            int32_t faces = level.meshData[r.faces[list]];
            v += FaceCorners[list] * faces;
            i += (FaceCorners[list] == 4 ? 6 : 3) * faces;
        }
    });
    sequenceRanges.assign(level.spriteSequences.size(), IndexSpan{});
    for (size_t s = 0; s < level.spriteSequences.size(); ++s) {
        int32_t count = level.spriteSequences[s].length;
        sequenceRanges[s] = {i, 6 * count, v};
        i += 6 * count;
        v += 4 * count;
    }
    shadowRange = {i, 24, v};
    arrays.vertices.clear();
    arrays.indices.clear();
    arrays.vertices.reserve(static_cast<size_t>(v) + 8);
    arrays.indices.reserve(static_cast<size_t>(i) + 24);

    // Fill pass, in the same order.
    Filler fill(level, arrays);
    for (size_t r = 0; r < level.rooms.size(); ++r) fill.addRoom(level.rooms[r], roomRanges[r]);
    meshes.assign(static_cast<size_t>(meshCount), MeshInfo{});
    size_t m = 0;
    forEachMesh(level.meshData, [&](const MeshRecord& r) { fill.addMesh(r, meshes[m++]); });
    for (const SpriteSequence& s : level.spriteSequences) {
        for (int32_t j = 0; j < s.length; ++j)
            fill.addSprite(fill.vertexCount(), 0, 0, 0, 255,
                           level.spriteTextures[static_cast<size_t>(s.firstTexture + j)]);
    }
    fill.addShadowDisc();
}

const MeshInfo* GeometryBuilder::findMesh(uint32_t offset) const {
    // Records lie in MeshData order, so their offsets ascend.
    auto at = std::lower_bound(meshes.begin(), meshes.end(), offset,
                               [](const MeshInfo& m, uint32_t o) { return uint32_t(m.offset) < o; });
    return at != meshes.end() && uint32_t(at->offset) == offset ? &*at : nullptr;
}

void GeometryBuilder::upload(const GeometryArrays& arrays) {
    buffers = std::make_unique<MeshBuffers>(arrays.vertices, arrays.indices);
}

std::unique_ptr<GeometryBuilder> buildGeometry(const LevelData& level) {
    auto g = std::make_unique<GeometryBuilder>();
    GeometryArrays arrays;
    g->build(level, arrays);
    g->upload(arrays);
    return g;
}
