/*
 * Builds the level that the loader and damage tests start from, by hand and without a builder. Its
 * records refer to one another by index, and those references must all hold, because the tests
 * expect it to load as it stands. Counts are kept at one or two, which the damage tests use to
 * step just outside a block.
 */
#include "tests/level/full_level.h"

namespace {

// The two rooms name each other through adjoining. Both use the floor list at word 1, and their
// ceiling of -4 steps of 256 matches the -1024 in info.
Room makeRoom(int32_t x, uint16_t adjoining) {
    Room r;
    r.info = {x, 0, 0, -1024};
    r.vertices = {{0, 0, 0, 100}, {1024, 0, 0, 200}, {1024, 0, 1024, 300}, {0, 0, 1024, 8191}};
    r.quads = {{{0, 1, 2, 3}, 0}};
    r.triangles = {{{0, 1, 2}, 0}};
    r.sprites = {{3, 0}};
    Portal p;
    p.adjoiningRoom = adjoining;
    p.normal = {-1, 0, 0};
    p.vertices[0] = {0, 0, 0};
    p.vertices[1] = {0, -1024, 0};
    p.vertices[2] = {0, -1024, 1024};
    p.vertices[3] = {0, 0, 1024};
    r.portals = {p};
    r.zSectors = 2;
    r.xSectors = 1;
    r.sectors.resize(2);
    r.sectors[0] = {1, 7, NoRoom, 0, NoRoom, -4};
    r.sectors[1] = {0, 0, NoRoom, -1, NoRoom, -4};
    r.ambient = 4000;
    r.lights = {{x + 512, -512, 512, 6000, 4096}};
    r.statics = {{x + 100, 0, 200, 16384, 5, 77, 0}};
    r.alternateRoom = -1;
    r.flags = 1;
    return r;
}

}  // namespace

LevelData fullLevel() {
    LevelData l;
    l.version = 0x20;
    l.tileCount = 1;
    l.tiles.assign(TileSize, 0);
    // A period of 251 does not line up with 256: byte 256 holds 5, not 0, so shifted data shows.
    for (int i = 0; i < TileSize; ++i) l.tiles[i] = static_cast<uint8_t>(i % 251);
    l.unused3 = 0x11223344;
    l.rooms = {makeRoom(0, 1), makeRoom(-1024, 0)};
    // A slope, then a trigger of [item 0] [camera 0, extra word 3] ending the list.
    l.floorData = {0, 0x0002, 0x0102, 0x8004, 0x0000, 0x0000, 0x0400, 0x8003};
    // One mesh: 1 vertex, 1 normal, no faces; padded to 4 bytes.
    l.meshData = {0, 0, 0, 10, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0};
    l.meshOffsets = {0};
    Animation a;
    a.frameOffset = 0;
    a.frameRate = 1;
    a.state = 2;
    a.speed = 0x00020000;
    a.acceleration = 0x00008000;
    a.firstFrame = 0;
    // First and last frame are both 0, which leaves 0 as the one valid nextFrame.
    a.lastFrame = 0;
    a.nextAnimation = 0;
    a.nextFrame = 0;
    a.stateChangeCount = 1;
    a.firstStateChange = 0;
    a.commandCount = 1;
    a.firstCommand = 0;
    l.animations = {a};
    l.stateChanges = {{3, 1, 0}};
    l.animRanges = {{0, 0, 0, 0}};
    l.animCommands = {5, 0, 4};
    l.meshTree = {2, 0, -100, 0};
    l.frameData.assign(12, 0);
    l.frameData[0] = static_cast<uint16_t>(-100);
    l.models = {{0, 1, 0, 0, 0, 0}};
    StaticMesh s;
    // The same id as the statics placed by makeRoom.
    s.id = 77;
    s.mesh = 0;
    for (int i = 0; i < 6; ++i) s.visibilityBox[i] = static_cast<int16_t>(i % 2 ? 256 : -256);
    l.staticMeshes = {s};
    ObjectTexture t;
    t.tile = 0;
    t.corners[1].u = 0xFF00;
    t.corners[2] = {0xFF00, 0xFF00};
    t.corners[3].v = 0xFF00;
    l.objectTextures = {t, t};
    l.spriteTextures = {{0, 16, 32, 0x1FFF, 0x0FFF, -64, -128, 64, 0}};
    l.spriteSequences = {{160, 1, 0}};
    for (int i = 0; i < 256; ++i)
        l.palette[i] = {static_cast<uint8_t>((i % 64) * 4), static_cast<uint8_t>(((i + 1) % 64) * 4),
                        static_cast<uint8_t>(((i + 2) % 64) * 4)};
    l.cameraSpots = {{512, -512, 512, 1, 0}};
    l.soundSources = {1, std::vector<uint8_t>(16, 0xAB)};
    l.boxes = {1, std::vector<uint8_t>(20, 0xCD)};
    l.overlaps = {0x8000};
    l.zones.assign(12, 0xEF);
    // One group, whose length is stored less one: 1 means the two textures 0 and 1.
    l.animTextureData = {1, 1, 0, 1};
    l.itemCount = 2;
    // Slots past itemCount are spare and keep the default Item.
    l.itemCapacity = 2 + SpareItemSlots;
    l.items.assign(l.itemCapacity, Item{});
    // The modelIndex values are those the loader should derive: model 0 is stored as 0 + 1 = 1,
    // sprite sequence 0 as ~0 = -1.
    l.items[0] = {0, 0, 512, 0, 512, 32768, -1, 0x100, 1, nullptr};
    l.items[1] = {160, 1, -512, 0, 512, 0, 4000, 0, ~0, nullptr};
    l.cinematicFrames = {1, std::vector<uint8_t>(16, 0x12)};
    l.demoData = {1, 2, 3};
    l.soundMap.fill(-1);
    l.soundMap[4] = 0;
    // The sample count starts at bit 2 of the flags, so 1 << 2 means one sample.
    l.soundInfos = {{0, 65535, 0, 1 << 2}};
    l.sampleData = {'R', 'I', 'F', 'F', 0, 0, 0, 0};
    l.sampleOffsets = {0};
    return l;
}
