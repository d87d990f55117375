#include <gtest/gtest.h>

#include "level/floor.h"

namespace {

Room gridRoom(int32_t x, int32_t z, uint16_t xs, uint16_t zs, int8_t floor, int8_t ceiling) {
    Room r;
    r.info = {x, z, 0, -4096};
    r.xSectors = xs;
    r.zSectors = zs;
    r.sectors.assign(static_cast<size_t>(xs) * zs, Sector{0, 0, NoRoom, floor, NoRoom, ceiling});
    return r;
}

TEST(FindSector, PicksXMajorSectorAndClampsToTheGrid) {
    LevelData l;
    l.rooms = {gridRoom(1000, 2000, 4, 3, 0, -8)};
    int32_t dx = 0, dz = 0;
    const Sector* s = findSector(l, 0, 1000 + 2500, 2000 + 1100, dx, dz);
    EXPECT_EQ(s - l.rooms[0].sectors.data(), 7);  // 3 x 2 + 1
    EXPECT_EQ(dx, 452);
    EXPECT_EQ(dz, 76);

    s = findSector(l, 0, 1000 - 100, 2000 + 10, dx, dz);
    EXPECT_EQ(s - l.rooms[0].sectors.data(), 0);
    EXPECT_EQ(dx, 0);
    s = findSector(l, 0, 1000 + 9000, 2000 + 10, dx, dz);
    EXPECT_EQ(s - l.rooms[0].sectors.data(), 9);  // last column
    EXPECT_EQ(dx, 0);
    s = findSector(l, 0, INT32_MIN, INT32_MAX, dx, dz);  // far away clamps, never overflows
    EXPECT_EQ(s - l.rooms[0].sectors.data(), 2);
}

LevelData slopeLevel(uint16_t slopeWord, uint16_t function = FloorSlope) {
    LevelData l;
    l.rooms = {gridRoom(0, 0, 2, 2, -4, -16)};
    for (auto& sector : l.rooms[0].sectors) sector.floorIndex = 1;
    l.floorData = {0, static_cast<uint16_t>(function | FloorEndBit), slopeWord};
    return l;
}

TEST(SampleFloor, FloorSlopesAlongX) {
    struct Case {
        uint16_t word;
        int32_t dx, floor;
    } cases[] = {
        {0x0002, 0, -512}, {0x0002, 1023, -1023}, {0x00FE, 0, -1024}, {0x00FE, 1023, -512},
    };
    for (const auto& c : cases) {
        LevelData l = slopeLevel(c.word);
        FloorSample s;
        sampleFloor(l, 0, c.dx, 0, s, false, NoRoom);
        EXPECT_EQ(s.floor, c.floor) << std::hex << c.word << std::dec << " dx " << c.dx;
        EXPECT_EQ(s.slopeX, static_cast<int8_t>(c.word & 0xFF));
        EXPECT_EQ(s.ceiling, -4096);
    }
}

TEST(SampleFloor, CeilingSlopeUsesItsOwnXTerm) {
    // lo = -2: the x term is taken from the far edge and subtracted.
    LevelData l = slopeLevel(0x00FE, CeilingSlope);
    FloorSample s;
    sampleFloor(l, 0, 0, 0, s, false, NoRoom);
    EXPECT_EQ(s.ceiling, -4096 - ((-1024 * -2) >> 2));
    EXPECT_EQ(s.slopeX, 0);  // the ceiling does not store its slope
    sampleFloor(l, 0, 1023, 0, s, false, NoRoom);
    EXPECT_EQ(s.ceiling, -4096 - ((-1 * -2) >> 2));
    EXPECT_EQ(s.floor, -1024);
}

TEST(SampleFloor, PlainSectorHasNoTrigger) {
    LevelData l;
    l.rooms = {gridRoom(0, 0, 2, 2, 2, -3)};
    FloorSample s;
    sampleFloor(l, 0, 100, 100, s, true, NoRoom);
    EXPECT_EQ(s.floor, 512);
    EXPECT_EQ(s.ceiling, -768);
    EXPECT_EQ(s.roomNext, NoRoom);
    EXPECT_EQ(s.actionCount, 0);
    EXPECT_EQ(s.triggerType, 0);
}

TEST(SampleFloor, TriggerWithCameraExtraWord) {
    LevelData l;
    l.rooms = {gridRoom(0, 0, 1, 1, 0, -8)};
    l.rooms[0].sectors[0].floorIndex = 1;
    // trigger type 2, info 0x0105: [item 5] [camera 2] [extra 0x8003]
    l.floorData = {0, 0x8204, 0x0105, 0x0005, 0x0402, 0x8003};
    FloorSample s;
    sampleFloor(l, 0, 10, 10, s, false, NoRoom);
    EXPECT_EQ(s.triggerType, 2);
    EXPECT_EQ(s.triggerInfo, 0x0105);
    ASSERT_EQ(s.actionCount, 3);
    EXPECT_EQ(s.actions[0], 0x0005);
    EXPECT_EQ(s.actions[1], 0x0402);
    EXPECT_EQ(s.actions[2] & 0xFF, 3);  // the camera action's timer
}

LevelData stackedRooms() {
    // Room 0 above room 1; room 0 hands its sector over to room 2.
    LevelData l;
    l.rooms = {gridRoom(0, 0, 1, 1, 0, -8), gridRoom(0, 0, 1, 1, 8, 0), gridRoom(0, 0, 1, 1, 4, -4)};
    l.rooms[0].sectors[0].roomBelow = 1;
    l.rooms[1].sectors[0].roomAbove = 0;
    return l;
}

TEST(SampleFloor, FollowEntersRoomsBelowButNotFromRoom) {
    LevelData l = stackedRooms();
    FloorSample s;
    sampleFloor(l, 0, 10, 10, s, false, NoRoom);
    EXPECT_EQ(s.floor, 0);
    EXPECT_EQ(s.roomBelow, 1);
    sampleFloor(l, 0, 10, 10, s, true, NoRoom);
    EXPECT_EQ(s.floor, 2048);
    EXPECT_EQ(s.roomBelow, 1);  // reported, the height taken from it
    sampleFloor(l, 0, 10, 10, s, true, 1);
    EXPECT_EQ(s.floor, 0);
    sampleFloor(l, 1, 10, 10, s, true, NoRoom);
    EXPECT_EQ(s.ceiling, -2048);
}

TEST(SampleFloor, HandoverIsFollowedOnlyWithFollowAndCyclesEnd) {
    LevelData l = stackedRooms();
    l.rooms[1].sectors[0].floorIndex = 1;
    l.rooms[2].sectors[0].floorIndex = 3;
    l.floorData = {0, 0x8001, 2, 0x8001, 1};  // room 1 -> room 2 -> room 1
    FloorSample s;
    sampleFloor(l, 1, 10, 10, s, false, NoRoom);
    EXPECT_EQ(s.roomNext, 2);
    EXPECT_EQ(s.floor, 2048);
    sampleFloor(l, 1, 10, 10, s, true, NoRoom);  // ends instead of looping
    EXPECT_EQ(s.floor, 1024);                    // room 2's floor, pointing back at 1
    EXPECT_EQ(s.roomNext, 1);

    // A chain of rooms below that returns to the start ends too.
    l.rooms[1].sectors[0].floorIndex = 0;
    l.rooms[1].sectors[0].roomBelow = 2;
    l.rooms[2].sectors[0].floorIndex = 0;
    l.rooms[2].sectors[0].roomBelow = 0;
    sampleFloor(l, 0, 10, 10, s, true, NoRoom);
    EXPECT_EQ(s.floor, 1024);
}

}  // namespace
