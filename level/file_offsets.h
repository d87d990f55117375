// File offsets of the blocks and records that validation reports on, and the
// largest index each of a room's lists names. Filled by the loader, read by
// validation; nothing else needs them.
#pragma once
#include <cstdint>
#include <vector>

// The largest index that each of a room's lists names (0 for an empty list),
// gathered while the room is read, so that validation walks a list only when
// it names something out of range.
struct RoomLargest {
    uint32_t quadVertex = 0, quadTexture = 0;
    uint32_t triangleVertex = 0, triangleTexture = 0;
    uint32_t spriteVertex = 0, spriteTexture = 0;
    uint32_t floorIndex = 0;
    uint32_t roomBelow = 0, roomAbove = 0;  // of the sectors that name a room
    // The sectors from firstFloorList up to endFloorList hold every one that
    // names a floor-data list (none when the two are equal), so that
    // validation walks those lists without walking the whole grid again.
    uint32_t firstFloorList = 0, endFloorList = 0;
};

struct RoomOffsets {
    int64_t start = 0;     // RoomInfo
    int64_t vertices = 0;  // first RoomVertex
    int64_t quads = 0;
    int64_t triangles = 0;
    int64_t sprites = 0;
    int64_t portals = 0;  // first Portal
    int64_t sectors = 0;  // first Sector
    int64_t statics = 0;  // first RoomStaticMesh
    RoomLargest largest;
};

struct FileOffsets {
    std::vector<RoomOffsets> rooms;
    int64_t floorData = 0, meshData = 0, meshOffsets = 0, animations = 0;
    int64_t stateChanges = 0, animRanges = 0, animCommands = 0, meshTree = 0;
    int64_t frameData = 0, models = 0, staticMeshes = 0, objectTextures = 0;
    int64_t spriteTextures = 0, spriteSequences = 0, cameraSpots = 0;
    int64_t animTextureData = 0, items = 0, soundMap = 0, soundInfos = 0;
    int64_t sampleData = 0, sampleOffsets = 0, goal = 0;
};
