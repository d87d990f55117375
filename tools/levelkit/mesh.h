// Mesh records as MeshData holds them: vertices, then normals or per-vertex
// light values, then textured quads and triangles, then coloured quads and
// triangles; each record padded to a 4-byte boundary.
#pragma once
#include <cstdint>
#include <vector>

struct MeshPoint {
    int16_t x = 0, y = 0, z = 0;
};

struct MeshFace {
    std::vector<uint16_t> vertices;  // 3 or 4 indices into the mesh's vertices
    uint16_t texture = 0;            // ObjectTexture index, or for coloured faces a palette index
};

struct MeshDesc {
    MeshPoint center;
    int32_t radius = 0;
    std::vector<MeshPoint> vertices;
    std::vector<MeshPoint> normals;  // one per vertex; or empty and lights used
    std::vector<int16_t> lights;     // one per vertex (0 bright .. 8191 dark) when no normals
    std::vector<MeshFace> textured;
    std::vector<MeshFace> coloured;
};

// The record's words, an even count so the next record starts 4-byte aligned.
std::vector<uint16_t> encodeMesh(const MeshDesc& mesh);

struct BoxFaces {
    bool coloured = false;  // faces take palette index `texture` instead of an ObjectTexture
    uint16_t texture = 0;
    bool normals = true;  // outward normals; false gives every vertex `light`
    int16_t light = 0;
};

// A box from min to max (mesh coordinates, y down), its six faces wound to be
// seen from outside; 24 vertices so each face has its own normals.
MeshDesc boxMesh(MeshPoint min, MeshPoint max, BoxFaces faces = {});

// A square pyramid: base (y = baseY) of half-width half, apex at apexY.
MeshDesc pyramidMesh(int16_t half, int16_t baseY, int16_t apexY, BoxFaces faces = {});
