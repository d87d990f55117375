/*
 * Levels are put together here as plain LevelData values. baseLevel gives a minimal starting level
 * from objectTexture and emptyRoom, which a test then changes, for example with addFloor or
 * appendMesh, before passing it to roundTrip. addFloor reads height and size from the room it is
 * given, so those must be set first.
 */
#include "tests/render/fixtures.h"

#include <gtest/gtest.h>

#include "level/loader.h"
#include "tools/levelkit/writer.h"

// An odd word count gets one zero word of padding: 7 words become 8, so the record starts at byte
// offset 16.
uint32_t appendMesh(std::vector<uint16_t>& words, const MeshDesc& m) {
    while (words.size() % 2) words.push_back(0);
    uint32_t offset = static_cast<uint32_t>(2 * words.size());
    std::vector<uint16_t> record = encodeMesh(m);
    words.insert(words.end(), record.begin(), record.end());
    return offset;
}

MeshDesc whiteSquare(int16_t shiftX) {
    int16_t x0 = static_cast<int16_t>(shiftX - 300), x1 = static_cast<int16_t>(shiftX + 300);
    MeshDesc m;
    m.vertices = {{x0, -300, -300}, {x1, -300, -300}, {x1, -300, 300}, {x0, -300, 300}};
    m.coloured = {{{3, 2, 1, 0}, 4}};
    return m;
}

ObjectTexture objectTexture(uint16_t tile, uint8_t u, uint8_t v, uint8_t size) {
    ObjectTexture t;
    t.tile = tile;
    // The texel goes in the high byte, so 64 + 63 = 127 becomes 0x7F00. The sums are ints, but a
    // texel above 255 would wrap in the 16-bit result.
    auto corner = [](int u8, int v8) {
        return TextureCorner{static_cast<uint16_t>(u8 << 8), static_cast<uint16_t>(v8 << 8)};
    };
    t.corners[0] = corner(u, v);
    t.corners[1] = corner(u + size, v);
    t.corners[2] = corner(u + size, v + size);
    t.corners[3] = corner(u, v + size);
    return t;
}

Room emptyRoom(int32_t x, int32_t z, uint16_t xs, uint16_t zs, int32_t floorY, int32_t height) {
    Room r;
    r.info = {x, z, floorY, floorY - height};
    r.xSectors = xs;
    r.zSectors = zs;
    r.sectors.assign(static_cast<size_t>(xs) * zs, Sector{});
    for (Sector& s : r.sectors) {
        // Sector heights count steps of 256 in a signed byte, so a ceiling at -2048 is stored as
        // -8. Other heights are truncated towards zero.
        s.floor = static_cast<int8_t>(floorY / 256);
        s.ceiling = static_cast<int8_t>((floorY - height) / 256);
    }
    r.ambient = 0;
    return r;
}

void addFloor(Room& room, uint16_t texture, uint16_t light) {
    int16_t y = static_cast<int16_t>(room.info.yBottom);
    for (int sx = 0; sx < room.xSectors; ++sx) {
        for (int sz = 0; sz < room.zSectors; ++sz) {
            uint16_t first = static_cast<uint16_t>(room.vertices.size());
            // Corners are relative to the room in x and z. At 32 sectors a side, x1 or z1 would
            // reach 32768 and overflow int16_t.
            int16_t x0 = static_cast<int16_t>(sx * 1024), z0 = static_cast<int16_t>(sz * 1024);
            int16_t x1 = static_cast<int16_t>(x0 + 1024), z1 = static_cast<int16_t>(z0 + 1024);
            room.vertices.push_back({x0, y, z0, light});
            room.vertices.push_back({x1, y, z0, light});
            room.vertices.push_back({x1, y, z1, light});
            room.vertices.push_back({x0, y, z1, light});
            // The reversed corner order makes the quad face upwards.
            room.quads.push_back({{static_cast<uint16_t>(first + 3), static_cast<uint16_t>(first + 2),
                                   static_cast<uint16_t>(first + 1), first},
                                  texture});
        }
    }
}

LevelData baseLevel() {
    LevelData l;
    l.version = 0x20;
    l.soundMap.fill(-1);
    l.tileCount = 1;
    // Every texel is palette index 1, so textured faces come out red.
    l.tiles.assign(TileSize, 1);
    l.palette[1] = {252, 0, 0};
    l.palette[2] = {0, 252, 0};
    l.palette[3] = {0, 0, 252};
    l.palette[4] = {252, 252, 252};
    l.objectTextures = {objectTexture(0, 0, 0)};
    l.rooms = {emptyRoom(0, 0, 1, 1, 0, 2048)};
    return l;
}

std::vector<uint8_t> levelBytes(const LevelData& level) { return writeLevel(level); }

LevelData roundTrip(const LevelData& level) {
    std::vector<uint8_t> bytes = writeLevel(level);
    Reader r = memoryReader(bytes.data(), static_cast<int32_t>(bytes.size()));
    LevelData out;
    LevelError error;
    bool loaded = loadLevel(out, r, error);
    // A failed load is recorded without stopping the test, and out is still returned.
    EXPECT_TRUE(loaded) << formatLevelError("fixture", error);
    return out;
}
