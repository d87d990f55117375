#include "tests/camera/camera_fixture.h"

#include "tests/kit_fixture.h"

namespace {

constexpr int8_t CeilingHeight = camfix::Ceiling / 256;

RoomGrid openRoom(int32_t x, int32_t z, uint16_t xSectors, uint16_t zSectors) {
    RoomGrid g = openGrid(x, z, xSectors, zSectors, 0, CeilingHeight);
    g.ambient = 1000;
    return g;
}

}  // namespace

LevelBuilder cameraKit() {
    using namespace camfix;
    LevelBuilder kit = stoneKit();
    RoomGrid hall = openRoom(0, 0, 10, 10);
    for (int sx = 0; sx < 10; ++sx) hall.at(sx, 0).wall = true;
    hall.at(8, 5).wall = true;
    hall.at(9, 7).wall = true;  // the doorway's cell: connect hands it over to the east room
    RoomGrid east = openRoom(8192, 0, 4, 10);
    for (int sz = 0; sz < 10; ++sz) east.at(0, sz).wall = true;
    kit.addRoom(hall);
    kit.addRoom(openRoom(20480, 0, 4, 4));
    kit.addRoom(east);
    EXPECT_GT(kit.connect(HallRoom, EastRoom, 7168, 8192), 0);

    kit.addCamera(22528, -1024, 2048, AnnexRoom);
    kit.addCamera(4000, -1024, 4000, HallRoom);
    // Type 1 has no actor class: the tests give the owner its actor.
    kit.addItem(1, HallRoom, 5120, 0, 5120, 0, 0, 4096);
    kit.addItem(1, HallRoom, 8000, -512, 8000, 0, 0, 4096);
    return kit;
}

LevelData cameraLevel() { return cameraKit().build(); }
