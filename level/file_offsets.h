// File offsets of the blocks and records that validation reports on. Filled
// by the loader, read by validation; nothing else needs them.
#pragma once
#include <cstdint>
#include <vector>

struct RoomOffsets {
    int64_t start = 0;      // RoomInfo
    int64_t vertices = 0;   // first RoomVertex
    int64_t quads = 0;
    int64_t triangles = 0;
    int64_t sprites = 0;
    int64_t portals = 0;    // first Portal
    int64_t sectors = 0;    // first Sector
    int64_t statics = 0;    // first RoomStaticMesh
};

struct FileOffsets {
    std::vector<RoomOffsets> rooms;
    int64_t floorData = 0, meshData = 0, meshOffsets = 0, animations = 0;
    int64_t stateChanges = 0, animRanges = 0, animCommands = 0, meshTree = 0;
    int64_t frameData = 0, models = 0, staticMeshes = 0, objectTextures = 0;
    int64_t spriteTextures = 0, spriteSequences = 0, cameraSpots = 0;
    int64_t animTextureData = 0, items = 0, soundMap = 0, soundInfos = 0;
    int64_t sampleData = 0, sampleOffsets = 0;
};
