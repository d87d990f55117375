// The records of a level file as the loader keeps them. Arrays are owned
// vectors; field names and widths follow the file. Runtime-only fields are
// marked as such.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

class Actor;

constexpr int32_t SectorSize = 1024;  // world units along the side of a sector
constexpr int32_t TileSize = 65536;   // 256 x 256 palette indices
constexpr int32_t SpareItemSlots = 64;
constexpr uint16_t RoomFlagWater = 0x1;
constexpr uint16_t RoomFlagDrawn = 0x8000;
constexpr uint16_t StaticDrawn = 0x8000;
constexpr uint16_t ItemFlagHidden = 0x100;
constexpr uint16_t ItemFlagActivation = 0x3E00;
constexpr uint8_t NoRoom = 255;

struct RoomInfo {
    int32_t x = 0, z = 0;           // corner of the sector grid (low x, low z)
    int32_t yBottom = 0, yTop = 0;  // yTop is the smaller number
};

// The four room face and vertex records have no default member
// initialisers: as trivial types, whole arrays of them are filled with one
// copy of the file's bytes. `RoomQuad q{}` is all zeros.
struct RoomVertex {
    int16_t x, y, z;    // x, z relative to the room; y absolute
    uint16_t lighting;  // 0 brightest .. 8191 darkest
};

struct RoomQuad {
    uint16_t vertices[4];
    uint16_t texture;  // ObjectTexture index
};

struct RoomTriangle {
    uint16_t vertices[3];
    uint16_t texture;
};

struct RoomSprite {
    uint16_t vertex;
    uint16_t texture;  // SpriteTexture index
};

struct PortalVertex {
    int16_t x = 0, y = 0, z = 0;
};

struct Portal {
    uint16_t adjoiningRoom = 0;
    PortalVertex normal;
    PortalVertex vertices[4];
};

struct Sector {
    uint16_t floorIndex = 0;  // first word in FloorData; 0 = none
    uint16_t boxIndex = 0;    // not read by the engine
    uint8_t roomBelow = NoRoom;
    int8_t floor = 0;  // units of 256
    uint8_t roomAbove = NoRoom;
    int8_t ceiling = 0;
};

struct RoomLight {
    int32_t x = 0, y = 0, z = 0;
    uint16_t intensity = 0;
    uint32_t range = 0;
};

struct RoomStaticMesh {
    int32_t x = 0, y = 0, z = 0;
    uint16_t rotation = 0;
    uint16_t intensity = 0;
    uint16_t meshId = 0;
    uint16_t drawMark = 0;  // runtime: StaticDrawn while drawn this frame
};

struct Room {
    RoomInfo info;
    uint32_t dataSize = 0;  // geometry block length in 16-bit words
    std::vector<RoomVertex> vertices;
    std::vector<RoomQuad> quads;
    std::vector<RoomTriangle> triangles;
    std::vector<RoomSprite> sprites;
    std::vector<Portal> portals;
    uint16_t zSectors = 0, xSectors = 0;
    std::vector<Sector> sectors;  // x-major: sx * zSectors + sz
    uint16_t ambient = 0;
    std::vector<RoomLight> lights;
    std::vector<RoomStaticMesh> statics;
    int16_t alternateRoom = -1;
    uint16_t flags = 0;
};

struct Animation {
    uint32_t frameOffset = 0;  // byte offset into FrameData
    uint8_t frameRate = 1;     // 30-Hz frames per stored key frame
    uint8_t frameSize = 0;     // not read by the engine
    uint16_t state = 0;
    int32_t speed = 0;  // fixed point: high 16 bits integer, low 16 fraction / 65535
    int32_t acceleration = 0;
    uint16_t firstFrame = 0, lastFrame = 0;
    uint16_t nextAnimation = 0, nextFrame = 0;
    uint16_t stateChangeCount = 0, firstStateChange = 0;
    uint16_t commandCount = 0, firstCommand = 0;
};

struct StateChange {
    uint16_t state = 0;
    uint16_t rangeCount = 0;
    uint16_t firstRange = 0;
};

struct AnimRange {
    int16_t low = 0, high = 0;
    uint16_t nextAnimation = 0, nextFrame = 0;
};

struct Model {
    uint32_t id = 0;
    uint16_t meshCount = 0;
    uint16_t firstMesh = 0;    // index into meshOffsets
    uint32_t meshTree = 0;     // index of the first word in meshTree
    uint32_t frameOffset = 0;  // not read by the engine
    uint16_t animation = 0;
};

struct StaticMesh {
    uint32_t id = 0;
    uint16_t mesh = 0;
    int16_t visibilityBox[6] = {};  // min x, max x, min y, max y, min z, max z
    int16_t collisionBox[6] = {};   // not read by the engine
    uint16_t flags = 0;             // not read by the engine
};

struct TextureCorner {
    uint16_t u = 0, v = 0;  // high byte: texel column / row inside the tile
};

struct ObjectTexture {
    uint16_t attribute = 0;  // not read by the engine
    uint16_t tile = 0;       // low 14 bits: tile index
    TextureCorner corners[4];
};

struct SpriteTexture {
    uint16_t tile = 0;
    uint8_t u = 0, v = 0;
    uint16_t width = 0, height = 0;
    int16_t left = 0, top = 0, right = 0, bottom = 0;
};

struct SpriteSequence {
    int32_t id = 0;
    int16_t length = 0;  // positive sprite count in memory (negated in the file)
    int16_t firstTexture = 0;
};

struct PaletteEntry {
    uint8_t red = 0, green = 0, blue = 0;
};

struct CameraSpot {
    int32_t x = 0, y = 0, z = 0;
    int16_t room = 0;
    uint16_t flags = 0;  // not read by the engine
};

struct Item {
    int16_t type = -1;  // -1 marks a free slot
    int16_t room = 0;
    int32_t x = 0, y = 0, z = 0;
    uint16_t angle = 0;
    int16_t intensity = 0;
    uint16_t flags = 0;
    int16_t modelIndex = 0;  // runtime: k > 0 models[k-1]; ~k spriteSequences[k]; 0 neither
    Actor* actor = nullptr;  // runtime: the item's behaviour, owned by the World
};

struct SoundInfo {
    uint16_t firstSample = 0;  // index into sampleOffsets
    uint16_t volume = 0;       // volume / 65535
    uint16_t chance = 0;       // 0 always; else plays when random <= chance
    uint16_t flags = 0;        // bits 2..7: number of sample variants
};

// A block of fixed-size records that the engine does not read but whose size
// the file layout needs.
struct OpaqueRecords {
    uint32_t count = 0;
    std::vector<uint8_t> bytes;
};

struct LevelData {
    uint32_t version = 0;
    uint32_t tileCount = 0;
    std::vector<uint8_t> tiles;  // tileCount x 65536 bytes
    uint32_t unused3 = 0;
    std::vector<Room> rooms;
    std::vector<uint16_t> floorData;
    std::vector<uint16_t> meshData;
    std::vector<uint32_t> meshOffsets;
    std::vector<Animation> animations;
    std::vector<StateChange> stateChanges;
    std::vector<AnimRange> animRanges;
    std::vector<int16_t> animCommands;
    std::vector<int32_t> meshTree;
    std::vector<uint16_t> frameData;
    std::vector<Model> models;
    std::vector<StaticMesh> staticMeshes;
    std::vector<ObjectTexture> objectTextures;
    std::vector<SpriteTexture> spriteTextures;
    std::vector<SpriteSequence> spriteSequences;
    std::array<PaletteEntry, 256> palette{};  // 0..252 after loading
    std::vector<CameraSpot> cameraSpots;
    OpaqueRecords soundSources;      // block 21: 16-byte records
    OpaqueRecords boxes;             // block 22: 20-byte records (count A)
    std::vector<uint16_t> overlaps;  // block 23
    std::vector<uint8_t> zones;      // block 24: A x 12 bytes
    std::vector<uint16_t> animTextureData;
    uint32_t itemCount = 0;
    uint32_t itemCapacity = 0;
    std::vector<Item> items;        // itemCount file items, then 64 spare slots
    OpaqueRecords cinematicFrames;  // block 28: 16-byte records, 16-bit count
    std::vector<uint8_t> demoData;  // block 29: 16-bit byte count
    std::array<int16_t, 256> soundMap{};
    std::vector<SoundInfo> soundInfos;
    std::vector<uint8_t> sampleData;
    std::vector<uint32_t> sampleOffsets;
    // The Item whose collecting ends the level, or -1. A level names it in a
    // goal record after its last block, which no level of the original
    // format has (docs/levelkit.md).
    int32_t goalItem = -1;
    std::array<uint8_t, 16> triggerFlags{};
};

// The goal record: this tag, then the goal Item's index as a uint16.
inline constexpr char GoalRecordTag[8] = {'K', 'S', 'T', 'R', 'G', 'O', 'A', 'L'};
constexpr int64_t GoalRecordSize = sizeof GoalRecordTag + 2;
