#include "tests/camera/camera_fixture.h"

#include <gtest/gtest.h>

#include "app/world_builder.h"
#include "core/reader.h"
#include "level/floor.h"
#include "tools/levelkit/writer.h"

namespace {

constexpr int8_t Solid = -127;

Room openRoom(int32_t x, int32_t z, uint16_t xSectors, uint16_t zSectors) {
    Room r;
    r.info = {x, z, 0, camfix::Ceiling};
    r.xSectors = xSectors;
    r.zSectors = zSectors;
    r.sectors.assign(size_t{xSectors} * zSectors,
                     Sector{0, 0, NoRoom, 0, NoRoom, static_cast<int8_t>(camfix::Ceiling / 256)});
    r.ambient = 1000;
    return r;
}

void makeWall(Room& r, int sx, int sz) {
    Sector& s = r.sectors[size_t(sx) * r.zSectors + sz];
    s.floor = Solid;
    s.ceiling = Solid;
}

Item item(int32_t x, int32_t y, int32_t z, int16_t room) {
    Item it;
    it.type = 1;  // no actor class: the tests give the owner its actor
    it.room = room;
    it.x = x;
    it.y = y;
    it.z = z;
    it.intensity = 4096;
    return it;
}

}  // namespace

LevelData cameraLevel() {
    LevelData l;
    l.version = 0x20;
    l.tileCount = 1;
    l.tiles.assign(TileSize, 0);

    Room hall = openRoom(0, 0, 10, 10);
    for (int sx = 0; sx < 10; ++sx) makeWall(hall, sx, 0);
    makeWall(hall, 8, 5);
    // The doorway to the east room: each side's wall cell hands over to the
    // other room, whose grid overlaps it by one cell so that the cell beyond
    // is open there.
    Room east = openRoom(8192, 0, 4, 10);
    for (int sz = 0; sz < 10; ++sz) makeWall(east, 0, sz);
    makeWall(hall, 9, 7);
    hall.sectors[9 * 10 + 7].floorIndex = 1;
    east.sectors[0 * 10 + 7].floorIndex = 3;
    l.rooms = {hall, openRoom(20480, 0, 4, 4), east};
    l.floorData = {0, uint16_t(FloorHandover | FloorEndBit), uint16_t(camfix::EastRoom),
                   uint16_t(FloorHandover | FloorEndBit), uint16_t(camfix::HallRoom)};

    l.frameData.assign(10, 0);
    Animation still;
    still.frameRate = 1;
    l.animations = {still};

    l.cameraSpots = {{22528, -1024, 2048, camfix::AnnexRoom, 0},
                     {3000, -1024, 3000, camfix::HallRoom, 0}};
    l.items = {item(5120, 0, 5120, camfix::HallRoom), item(8000, -512, 8000, camfix::HallRoom)};
    l.itemCount = static_cast<uint32_t>(l.items.size());
    l.soundMap.fill(-1);
    return l;
}

std::unique_ptr<World> buildCameraWorld(const LevelData& level) {
    std::vector<uint8_t> bytes = writeLevel(level);
    Reader reader = memoryReader(bytes.data(), static_cast<int32_t>(bytes.size()));
    LevelError error;
    std::unique_ptr<World> w = buildWorld(reader, WorldOptions{false}, error);
    EXPECT_TRUE(w) << error.block << ": " << error.detail;
    return w;
}
