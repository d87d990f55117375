// All level geometry as one static vertex buffer and one 16-bit index
// buffer: rooms (quads, triangles, sprites), every mesh of MeshData, every
// sprite of every sequence, and a shadow disc, each an IndexSpan drawn with
// one call. Also the animated-texture tables the vertex shader reads.
//
// The CPU side (GeometryBuilder::build) fills plain arrays and needs no GL;
// upload() puts them into the GPU buffers.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math.h"
#include "level/level_data.h"

// 28 bytes, fed to the four shader attributes in field order.
struct Vertex {
    int16_t coord[4];     // x, y, z, 0
    int16_t texCoord[4];  // u, v in 1/32 texel; range, frame (sprites: corner offsets)
    int16_t normal[4];    // nx, ny, nz, w (w = 1: full light)
    uint8_t color[4];     // red, green, blue, alpha
};
static_assert(sizeof(Vertex) == 28, "the vertex layout is 28 bytes without gaps");

struct IndexSpan {
    int32_t firstIndex = 0;
    int32_t indexCount = 0;
    int32_t firstVertex = 0;  // indices count from here
};

struct RoomRanges {
    IndexSpan geometry;
    IndexSpan sprites;
    // The geometry cut into chunks of faces that lie next to each other in
    // the range, so that a picture draws only those inside the view:
    // chunks[firstChunk] to chunks[firstChunk + chunkCount - 1] of the builder.
    int32_t firstChunk = 0;
    int32_t chunkCount = 0;
};

// A run of a room's faces in index order (its span shares the room's
// firstVertex) and the box around their corners, in room coordinates (x and
// z relative to the room, y absolute).
struct RoomChunk {
    IndexSpan span;
    BoundingBox box;
    bool opaque = false;  // every texel its faces sample is opaque: drawn without blending
};

// A room's faces are cut into runs of this many, in the order the room lists
// them (quads, then triangles).
constexpr int32_t RoomChunkFaces = 64;

struct MeshInfo {
    IndexSpan range;
    int32_t offset = 0;  // byte offset of the mesh record in MeshData
};

// Texture coordinates of the opaque white block, for untextured geometry.
constexpr int16_t WhiteTexCoord = 32688;  // 32 * 1021 + 16

// The grey level of a light value: 0 brightest (255) .. 8191 darkest (0).
uint8_t vertexShade(uint16_t light);

// The two GPU buffers; deleting it deletes both.
class MeshBuffers {
public:
    MeshBuffers(const std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices);
    virtual ~MeshBuffers();
    MeshBuffers(const MeshBuffers&) = delete;
    MeshBuffers& operator=(const MeshBuffers&) = delete;

    // Binds both buffers and enables the four attribute arrays.
    void bindBuffers() const;

    uint32_t indexBuffer = 0;
    uint32_t vertexBuffer = 0;
    int32_t indexTotal = 0;
    int32_t vertexTotal = 0;
};

// Draws a span with the bound program and buffers: the attributes point at
// its base vertex, so its indices need no rebasing.
void drawRange(const IndexSpan& span);

// Points the four attributes at a base vertex of the bound vertex buffer.
void setAttributePointers(int32_t firstVertex);

// Forgets which base vertex the attribute pointers are at, so that the next
// drawRange sets them (after anything else has moved them).
void forgetAttributePointers();

// drawRange calls since the picture began (drawScene resets it): one per
// room, sprite range, mesh, sprite and shadow drawn.
extern int32_t drawRangeCalls;

struct GeometryArrays {
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
};

class GeometryBuilder {
public:
    // Fills every range and table from the level and the arrays in buffer
    // order: rooms, meshes, sprite sequences, the shadow disc.
    void build(const LevelData& level, GeometryArrays& arrays);
    // Creates the GPU buffers from the arrays and leaves them bound.
    void upload(const GeometryArrays& arrays);

    std::vector<RoomRanges> roomRanges;
    std::vector<RoomChunk> roomChunks;  // every room's, in room order
    std::vector<MeshInfo> meshes;
    int32_t meshCount = 0;
    std::vector<IndexSpan> sequenceRanges;
    IndexSpan shadowRange;
    std::unique_ptr<MeshBuffers> buffers;
    std::vector<vec2> animTexRanges;
    std::vector<vec2> animTexOffsets;
    int32_t animTexRangeCount = 0;
    int32_t animTexOffsetCount = 0;

    // The first MeshInfo whose record starts at this byte offset; null if none.
    const MeshInfo* findMesh(uint32_t offset) const;
};

// Builds animTexRanges and animTexOffsets from the level's animated-texture groups.
void buildAnimatedTextures(const LevelData& level, GeometryBuilder& geometry);

// Marks the room chunks whose faces sample only opaque atlas texels.
void markOpaqueChunks(const LevelData& level, GeometryBuilder& geometry);

// Builds and uploads a level's geometry (a GL context must be current).
std::unique_ptr<GeometryBuilder> buildGeometry(const LevelData& level);
