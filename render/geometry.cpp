#include "render/geometry.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/memory.h"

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

constexpr int FaceCorners[4] = {4, 3, 4, 3};  // textured quads, triangles, coloured quads, triangles

// Filled where it is kept (see writeVertex for why).
void readMeshRecord(const std::vector<uint16_t>& words, size_t start, MeshRecord& r) {
    r.start = start;
    r.vertexCount = static_cast<int16_t>(words[start + 5]);
    r.vertices = start + 6;
    size_t i = r.vertices + 3 * static_cast<size_t>(r.vertexCount);
    r.normalCount = static_cast<int16_t>(words[i++]);
    r.shades = i;
    i += r.normalCount > 0 ? 3 * static_cast<size_t>(r.normalCount) : static_cast<size_t>(-r.normalCount);
    for (int list = 0; list < 4; ++list) {
        r.faces[list] = i;
        i += 1 + static_cast<size_t>(words[i]) * (FaceCorners[list] + 1);
    }
    r.end = (i + 1) & ~static_cast<size_t>(1);  // records start on 4-byte boundaries
}

// The (u, v) of an object texture's corner in atlas units.
void cornerTexCoord(const ObjectTexture& t, int corner, int16_t& u, int16_t& v) {
    int32_t tile = t.tile & 0x3FFF;
    int32_t column = tile % 4, row = tile / 4;
    u = static_cast<int16_t>((256 * column + (t.corners[corner].u >> 8)) * 32 + 16);
    v = static_cast<int16_t>((256 * row + (t.corners[corner].v >> 8)) * 32 + 16);
}

// What a face textured with one object texture writes into its corners: the
// texture coordinates of the texture whose corners it uses (its animated
// group's first), and the group and frame. One entry per object texture, so
// that a face looks its texture up instead of searching the groups.
struct FaceTexture {
    int16_t corners[4][4] = {};  // u, v, range, frame of each corner
    int16_t range = 0, frame = 0;
};

// The group (1-based) and frame of an object texture, and the texture whose
// corners a face with it uses: the first group that lists it, or none.
void findAnimatedTexture(const LevelData& level, uint16_t texture, FaceTexture& out, uint16_t& used) {
    used = texture;
    const auto& words = level.animTextureData;
    if (words.empty()) return;
    size_t w = 1;
    for (int32_t group = 1; group <= words[0]; ++group) {
        int32_t n = static_cast<int16_t>(words[w++]);
        for (int32_t k = 0; k <= n; ++k) {
            if (words[w + k] == texture) {
                out.range = static_cast<int16_t>(group);
                out.frame = static_cast<int16_t>(k);
                used = words[w];
                return;
            }
        }
        w += static_cast<size_t>(n) + 1;
    }
}

std::vector<FaceTexture> faceTextures(const LevelData& level) {
    std::vector<FaceTexture> table(level.objectTextures.size());
    for (size_t t = 0; t < table.size(); ++t) {
        uint16_t used = 0;
        findAnimatedTexture(level, static_cast<uint16_t>(t), table[t], used);
        for (int k = 0; k < 4; ++k) {
            int16_t* c = table[t].corners[k];
            cornerTexCoord(level.objectTextures[used], k, c[0], c[1]);
            c[2] = table[t].range;
            c[3] = table[t].frame;
        }
    }
    return table;
}

constexpr uint16_t QuadIndices[6] = {0, 1, 2, 0, 2, 3};

// Four 16-bit lanes as one word, in memory order (every target is
// little-endian): built in a register, so that storing it whole does not
// read back four narrow stores, which stalls.
constexpr uint64_t lanes(int16_t a, int16_t b, int16_t c, int16_t d) {
    return uint64_t(uint16_t(a)) | uint64_t(uint16_t(b)) << 16 | uint64_t(uint16_t(c)) << 32 |
           uint64_t(uint16_t(d)) << 48;
}

constexpr uint64_t FullLightLanes = lanes(0, 0, 0, 1);

// One vertex, each part stored where it goes: a Vertex built apart and
// copied in would be read back in pieces that straddle the stores.
void writeVertex(Vertex* to, uint64_t coord, uint64_t texCoord, uint64_t normal, uint8_t grey) {
    const uint32_t color = grey * 0x010101u | 0xFF000000u;  // r, g, b, alpha 255
    std::memcpy(to->coord, &coord, sizeof coord);
    std::memcpy(to->texCoord, &texCoord, sizeof texCoord);
    std::memcpy(to->normal, &normal, sizeof normal);
    std::memcpy(to->color, &color, sizeof color);
}

// Rooms list their faces row by row, so a run of RoomChunkFaces is a strip
// of neighbours, small enough that a view leaves out much of a large room
// and large enough that a room stays a few draws.
constexpr int32_t ChunkFaces = RoomChunkFaces;

// The box round a chunk's corners in room units, grown corner by corner from
// the templates they copy. The four coordinate words of a corner are taken
// together, which the compiler does as one vector minimum and maximum.
struct CornerBox {
    int16_t low[4] = {INT16_MAX, INT16_MAX, INT16_MAX, INT16_MAX};
    int16_t high[4] = {INT16_MIN, INT16_MIN, INT16_MIN, INT16_MIN};

    void add(const int16_t coord[4]) {
        int16_t c[4];
        std::memcpy(c, coord, sizeof c);
        for (int k = 0; k < 4; ++k) {
            low[k] = std::min(low[k], c[k]);
            high[k] = std::max(high[k], c[k]);
        }
    }
    BoundingBox box() const {
        return {{float(low[0]), float(low[1]), float(low[2])},
                {float(high[0]), float(high[1]), float(high[2])}};
    }
};

// The hot loops write through local cursors: the output holds bytes, which
// may alias any member, so counters kept in members would be stored and
// reloaded at every corner.

// A face's indices into out, counted from first; returns the end.
template <int Corners>
uint16_t* writeIndices(uint16_t* out, uint16_t first) {
    for (int k = 0; k < (Corners == 4 ? 6 : 3); ++k) *out++ = static_cast<uint16_t>(first + QuadIndices[k]);
    return out;
}

// A face's corners into out: each its vertex's template (which has no texture
// coordinates) with the face's texture coordinates, its place added to box
// before it is stored; returns the end.
template <int Corners, typename Box>
Vertex* writeCorners(Vertex* out, const Vertex* templates, const uint16_t* vertexIndices,
                     const FaceTexture& t, Box& box) {
    for (int k = 0; k < Corners; ++k, ++out) {
        const Vertex& from = templates[vertexIndices[k]];
        box.add(from.coord);
        std::memcpy(out, &from, sizeof(Vertex));
        std::memcpy(out->texCoord, t.corners[k], sizeof out->texCoord);
    }
    return out;
}

// Mesh faces are not boxed.
struct NoBox {
    void add(const int16_t*) {}
};

// The template of a room vertex: its place (the record's first three words),
// full light and the grey of its light value. Texture coordinates are left
// at 0: every corner writes its own.
static_assert(sizeof(RoomVertex) == 8 && offsetof(RoomVertex, lighting) == 6);
void writeRoomTemplate(Vertex* t, const RoomVertex& r) {
    uint64_t place;
    std::memcpy(&place, &r, sizeof place);
    place &= 0x0000FFFFFFFFFFFFull;  // x, y, z and a 0 in place of the light value
    writeVertex(t, place, 0, FullLightLanes, vertexShade(r.lighting));
}

// Writes into arrays sized by the sizes pass, each vertex whole, in buffer
// order.
class Filler {
public:
    // templateCount: the most vertices of a room or a mesh.
    Filler(const LevelData& level, GeometryArrays& arrays, size_t templateCount)
        : level(level),
          vertices(arrays.vertices.data()),
          indices(arrays.indices.data()),
          textures(faceTextures(level)),
          templates(new Vertex[templateCount]) {}

    int32_t vertexCount() const { return v; }
    int32_t indexCount() const { return i; }

    // A room's faces of one kind, closing a chunk at every ChunkFaces-th face
    // of the room (counted across the kinds).
    template <int Corners, typename Face>
    void addRoomFaces(const std::vector<Face>& list, int32_t base, int32_t& faces, IndexSpan& span,
                      CornerBox& chunkBox, std::vector<RoomChunk>& chunks) {
        constexpr int32_t FaceIndices = Corners == 4 ? 6 : 3;
        for (size_t at = 0; at < list.size();) {
            size_t run = std::min(list.size() - at, static_cast<size_t>(ChunkFaces - faces % ChunkFaces));
            Vertex* out = vertices + v;
            uint16_t* idx = indices + i;
            const Vertex* from = templates.get();
            const FaceTexture* texture = textures.data();
            CornerBox box = chunkBox;  // a local, so that the corner stores cannot alias it
            uint16_t first = static_cast<uint16_t>(v - base);  // the face's first corner in the range
            for (const Face* f = list.data() + at; f < list.data() + at + run; ++f, first += Corners) {
                idx = writeIndices<Corners>(idx, first);
                out = writeCorners<Corners>(out, from, f->vertices, texture[f->texture], box);
            }
            chunkBox = box;
            v = static_cast<int32_t>(out - vertices);
            i = static_cast<int32_t>(idx - indices);
            span.indexCount += static_cast<int32_t>(run) * FaceIndices;
            faces += static_cast<int32_t>(run);
            at += run;
            if (faces % ChunkFaces == 0) closeChunk(chunks, span, chunkBox);
        }
    }

    // Closes the chunk of the room's faces written since it began.
    void closeChunk(std::vector<RoomChunk>& chunks, IndexSpan& span, CornerBox& box) {
        if (span.indexCount == 0) return;
        chunks.push_back(RoomChunk{span, box.box()});
        span = {i, 0, span.firstVertex};
        box = CornerBox{};
    }

    void addSprite(int32_t base, int16_t x, int16_t y, int16_t z, uint8_t shade, const SpriteTexture& t) {
        writeIndices<4>(indices + i, static_cast<uint16_t>(v - base));
        i += 6;
        // 16-bit arithmetic with the whole tile word, as the atlas addresses it.
        uint16_t uMin = static_cast<uint16_t>((256 * (t.tile % 4) + t.u) * 32 + 16);
        uint16_t vMin = static_cast<uint16_t>((256 * (t.tile / 4) + t.v) * 32 + 16);
        int16_t uMax = static_cast<int16_t>(uMin + (t.width >> 3));
        int16_t vMax = static_cast<int16_t>(vMin + (t.height >> 3));
        int16_t u0 = static_cast<int16_t>(uMin), v0 = static_cast<int16_t>(vMin);
        const int16_t corners[4][4] = {{u0, v0, t.right, t.top},
                                       {uMax, v0, t.left, t.top},
                                       {uMax, vMax, t.left, t.bottom},
                                       {u0, vMax, t.right, t.bottom}};
        for (const auto& c : corners)
            writeVertex(vertices + v++, lanes(x, y, z, 0), lanes(c[0], c[1], c[2], c[3]), 0, shade);
    }

    // Every corner of a room face is its room vertex at full light, grey from
    // the vertex's light value.
    void addRoom(const Room& room, RoomRanges& ranges, std::vector<RoomChunk>& chunks) {
        Vertex* t = templates.get();
        for (const RoomVertex& r : room.vertices) writeRoomTemplate(t++, r);
        int32_t base = vertexCount();
        ranges.firstChunk = static_cast<int32_t>(chunks.size());
        IndexSpan span{i, 0, base};
        CornerBox box;
        int32_t faces = 0;
        addRoomFaces<4>(room.quads, base, faces, span, box, chunks);
        addRoomFaces<3>(room.triangles, base, faces, span, box, chunks);
        closeChunk(chunks, span, box);
        ranges.chunkCount = static_cast<int32_t>(chunks.size()) - ranges.firstChunk;
        for (const RoomSprite& s : room.sprites) {
            const RoomVertex& r = room.vertices[s.vertex];
            addSprite(ranges.sprites.firstVertex, r.x, r.y, r.z, templates[s.vertex].color[0],
                      level.spriteTextures[s.texture]);
        }
    }

    // A mesh's faces share its vertices: each vertex's template (position,
    // normal, colour) is worked out once, then copied into every corner.
    void addMesh(const MeshRecord& r, MeshInfo& info) {
        info.offset = static_cast<int32_t>(2 * r.start);
        info.range.firstIndex = indexCount();
        info.range.firstVertex = vertexCount();
        readMeshVertices(r);
        size_t f = r.faces[0];
        f = addMeshFaces<4>(f, info.range.firstVertex, MeshFaceTextured, r);
        f = addMeshFaces<3>(f, info.range.firstVertex, MeshFaceTextured, r);
        f = addMeshFaces<4>(f, info.range.firstVertex, MeshFaceColoured, r);
        addMeshFaces<3>(f, info.range.firstVertex, MeshFaceColoured, r);
        info.range.indexCount = indexCount() - info.range.firstIndex;
    }

    enum MeshFaceKind { MeshFaceTextured, MeshFaceColoured };

    // One face list of a mesh record from its count word at f; returns the
    // word after it.
    template <int Corners>
    size_t addMeshFaces(size_t f, int32_t base, MeshFaceKind kind, const MeshRecord& r) {
        static const FaceTexture White = [] {
            FaceTexture w;
            for (auto& c : w.corners) c[0] = c[1] = WhiteTexCoord;
            return w;
        }();
        const uint16_t* words = level.meshData.data();
        uint16_t count = words[f++];
        Vertex* out = vertices + v;
        uint16_t* idx = indices + i;
        const Vertex* from = templates.get();
        const FaceTexture* texture = textures.data();
        uint16_t first = static_cast<uint16_t>(v - base);  // the face's first corner in the range
        for (uint16_t n = 0; n < count; ++n, f += Corners + 1, first += Corners) {
            idx = writeIndices<Corners>(idx, first);
            uint16_t word = words[f + Corners];  // texture index or colour word
            Vertex* face = out;
            NoBox unboxed;
            out = writeCorners<Corners>(out, from, &words[f],
                                        kind == MeshFaceTextured ? texture[word] : White, unboxed);
            // Coloured faces of a mesh with normals take the palette colour.
            if (kind == MeshFaceColoured && r.normalCount > 0) {
                const PaletteEntry& c = level.palette[word & 0xFF];
                for (Vertex* corner = face; corner < out; ++corner)
                    corner->color[0] = c.red, corner->color[1] = c.green, corner->color[2] = c.blue;
            }
        }
        v = static_cast<int32_t>(out - vertices);
        i = static_cast<int32_t>(idx - indices);
        return f;
    }

    // With normals: (nx, ny, nz, 0) and white; with light values: full light
    // and the value's grey; with neither: full light and white.
    void readMeshVertices(const MeshRecord& r) {
        const uint16_t* words = level.meshData.data();
        const uint16_t* xyz = words + r.vertices;
        const uint16_t* shades = words + r.shades;
        for (size_t k = 0; k < static_cast<size_t>(r.vertexCount); ++k, xyz += 3) {
            uint64_t normal = FullLightLanes;
            uint8_t grey = 255;
            if (r.normalCount > 0) {
                const uint16_t* n = shades + 3 * k;
                normal = lanes(int16_t(n[0]), int16_t(n[1]), int16_t(n[2]), 0);
            } else if (r.normalCount < 0) {
                grey = vertexShade(shades[k]);
            }
            writeVertex(&templates[k], lanes(int16_t(xyz[0]), int16_t(xyz[1]), int16_t(xyz[2]), 0), 0, normal,
                        grey);
        }
    }

    void addShadowDisc() {
        for (int k = 0; k < 8; ++k) {
            float theta = static_cast<float>(k) * PI / 4.0f + PI / 8.0f;
            const uint64_t coord = lanes(static_cast<int16_t>(cosFloat(theta) * 512.0f), 0,
                                         static_cast<int16_t>(sinFloat(theta) * 512.0f), 0);
            writeVertex(vertices + v++, coord, lanes(WhiteTexCoord, WhiteTexCoord, 0, 0), FullLightLanes,
                        255);
        }
        for (int k = 0; k < 8; ++k) {
            indices[i++] = static_cast<uint16_t>(k);
            indices[i++] = 0;
            indices[i++] = static_cast<uint16_t>((k + 1) % 8);
        }
    }

private:
    const LevelData& level;
    Vertex* vertices;
    uint16_t* indices;
    int32_t v = 0, i = 0;  // vertices and indices written
    std::vector<FaceTexture> textures;
    // Of the room or mesh being added, by vertex; each is written before it
    // is read, so the array is not filled first.
    std::unique_ptr<Vertex[]> templates;
};

// Sizes an output array of the build. New memory for it is advised for huge
// pages before the array is first written: a large level's geometry is a
// hundred megabytes written once, which in 4 KiB pages faults 25 000 times.
template <typename T>
void sizeOutput(std::vector<T>& out, size_t count) {
    if (out.capacity() < count) {
        out.clear();
        out.reserve(count);
        adviseHugePages(out.data(), count * sizeof(T));
    }
    out.resize(count);
}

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
            g.animTexOffsets.push_back(vec2{static_cast<float>(u - u0), static_cast<float>(v - v0)});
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
    std::vector<MeshRecord> records;
    records.reserve(level.meshOffsets.size());  // usually one offset per record
    for (size_t at = 0; at < level.meshData.size(); at = records.back().end) {
        MeshRecord& r = records.emplace_back();
        readMeshRecord(level.meshData, at, r);
        for (int list = 0; list < 4; ++list) {
            int32_t faces = level.meshData[r.faces[list]];
            v += FaceCorners[list] * faces;
            i += (FaceCorners[list] == 4 ? 6 : 3) * faces;
        }
    }
    sequenceRanges.assign(level.spriteSequences.size(), IndexSpan{});
    for (size_t s = 0; s < level.spriteSequences.size(); ++s) {
        int32_t count = level.spriteSequences[s].length;
        sequenceRanges[s] = {i, 6 * count, v};
        i += 6 * count;
        v += 4 * count;
    }
    shadowRange = {i, 24, v};
    sizeOutput(arrays.vertices, static_cast<size_t>(v) + 8);
    sizeOutput(arrays.indices, static_cast<size_t>(i) + 24);

    // Fill pass, in the same order.
    size_t templateCount = 0;
    for (const Room& room : level.rooms) templateCount = std::max(templateCount, room.vertices.size());
    for (const MeshRecord& r : records)
        templateCount = std::max(templateCount, static_cast<size_t>(r.vertexCount));
    Filler fill(level, arrays, templateCount);
    roomChunks.clear();
    for (size_t r = 0; r < level.rooms.size(); ++r) fill.addRoom(level.rooms[r], roomRanges[r], roomChunks);
    meshCount = static_cast<int32_t>(records.size());
    meshes.assign(records.size(), MeshInfo{});
    for (size_t m = 0; m < records.size(); ++m) fill.addMesh(records[m], meshes[m]);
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
    markOpaqueChunks(level, *g);
    g->upload(arrays);
    return g;
}
