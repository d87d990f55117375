#include <gtest/gtest.h>

#include "level/floor.h"
#include "tools/levelkit/builder.h"

namespace {

int32_t sectorIndex(const LevelData& l, const Sector* s) {
    return static_cast<int32_t>(s - l.rooms[0].sectors.data());
}

TEST(FindSector, PicksXMajorSectorAndClampsToTheGrid) {
    LevelBuilder kit;
    kit.addRoom(openGrid(1000, 2000, 4, 3, 0, -8));  // zSectors 3, xSectors 4
    LevelData l = kit.build();
    int32_t dx = 0, dz = 0;
    const Sector* s = findSector(l, 0, 1000 + 2500, 2000 + 1100, dx, dz);
    EXPECT_EQ(sectorIndex(l, s), 7);  // 3 x 2 + 1
    EXPECT_EQ(dx, 452);
    EXPECT_EQ(dz, 76);

    struct Case {
        int32_t x, z, sector, dx;
    } cases[] = {
        {1000 - 100, 2000 + 10, 0, 0},   // left of the room: column 0
        {1000 + 9000, 2000 + 10, 9, 0},  // beyond the far x edge: the last column
        {INT32_MIN, INT32_MAX, 2, 0},    // far away clamps, never overflows
    };
    for (const auto& c : cases) {
        s = findSector(l, 0, c.x, c.z, dx, dz);
        EXPECT_EQ(sectorIndex(l, s), c.sector) << c.x << "," << c.z;
        EXPECT_EQ(dx, c.dx);
    }
}

LevelData slopeLevel(Slope floorSlope, Slope ceilingSlope) {
    LevelBuilder kit;
    RoomGrid g = openGrid(0, 0, 2, 2, -4, -16);
    for (auto& s : g.sectors) {
        s.floorSlope = floorSlope;
        s.ceilingSlope = ceilingSlope;
    }
    kit.addRoom(g);
    return kit.build();
}

TEST(SampleFloor, FloorSlopesAlongX) {
    struct Case {
        int8_t lo;
        int32_t dx, floor;
    } cases[] = {
        {2, 0, -512},
        {2, 1023, -1023},
        {-2, 0, -1024},
        {-2, 1023, -512},
    };
    for (const auto& c : cases) {
        LevelData l = slopeLevel({c.lo, 0}, {});
        FloorSample s;
        sampleFloor(l, 0, c.dx, 0, s, false, NoRoom);
        EXPECT_EQ(s.floor, c.floor) << int(c.lo) << " dx " << c.dx;
        EXPECT_EQ(s.slopeX, c.lo);
        EXPECT_EQ(s.slopeZ, 0);
        EXPECT_EQ(s.ceiling, -4096);
    }
}

TEST(SampleFloor, CeilingSlopeUsesItsOwnXTerm) {
    // lo = -2: the x term is taken from the far edge and subtracted.
    LevelData l = slopeLevel({}, {-2, 0});
    FloorSample s;
    sampleFloor(l, 0, 0, 0, s, false, NoRoom);
    EXPECT_EQ(s.ceiling, -4096 - ((-1024 * -2) >> 2));
    EXPECT_EQ(s.slopeX, 0);  // the ceiling does not store its slope
    sampleFloor(l, 0, 1023, 0, s, false, NoRoom);
    EXPECT_EQ(s.ceiling, -4096 - ((-1 * -2) >> 2));
    EXPECT_EQ(s.floor, -1024);
}

TEST(SampleFloor, PlainSectorHasNoTrigger) {
    LevelBuilder kit;
    kit.addRoom(openGrid(0, 0, 2, 2, 2, -3));
    LevelData l = kit.build();
    EXPECT_EQ(l.rooms[0].sectors[0].floorIndex, 0);
    FloorSample s;
    sampleFloor(l, 0, 100, 100, s, true, NoRoom);
    EXPECT_EQ(s.floor, 512);
    EXPECT_EQ(s.ceiling, -768);
    EXPECT_EQ(s.roomNext, NoRoom);
    EXPECT_EQ(s.actionCount, 0);
    EXPECT_EQ(s.triggerType, 0);
}

TEST(SampleFloor, TriggerWithCameraExtraWord) {
    LevelBuilder kit;
    kit.addRoom(openGrid(0, 0, 1, 1, 0, -8));
    // type 2, timer 5, once: [item 5] [camera 2] [extra word 0x8003]
    kit.setTrigger(0, 0, 0, {2, 5, true, {{ActionItem, 5}, {ActionCamera, 2, 3}}});
    LevelData l = kit.build();
    FloorSample s;
    sampleFloor(l, 0, 10, 10, s, false, NoRoom);
    EXPECT_EQ(s.triggerType, 2);
    EXPECT_EQ(s.triggerInfo, 0x0105);
    ASSERT_EQ(s.actionCount, 3);
    EXPECT_EQ(s.actions[0], 0x0005);
    EXPECT_EQ(s.actions[1], 0x0402);
    EXPECT_EQ(s.actions[2], 0x8003);
    EXPECT_EQ(s.actions[2] & 0xFF, 3);  // the camera action's timer
}

// Room 0 above room 1; room 2 beside them at the same place, for handovers.
LevelBuilder stackedRooms() {
    LevelBuilder kit;
    kit.addRoom(openGrid(0, 0, 1, 1, 0, -8));
    kit.addRoom(openGrid(0, 0, 1, 1, 8, 0));
    kit.addRoom(openGrid(0, 0, 1, 1, 4, -4));
    kit.connect(0, 1);
    return kit;
}

TEST(SampleFloor, FollowEntersRoomsBelowButNotFromRoom) {
    LevelData l = stackedRooms().build();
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
    LevelBuilder kit = stackedRooms();
    kit.grid(1).at(0, 0).handover = 2;  // room 1 -> room 2 -> room 1
    kit.grid(2).at(0, 0).handover = 1;
    LevelData l = kit.build();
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

TEST(SampleFloor, ALongChainBelowEndsAtItsLowestRoom) {
    // 40 rooms stacked: each one's floor is the next one's ceiling.
    LevelBuilder kit;
    const int rooms = 40;
    for (int i = 0; i < rooms; ++i)
        kit.addRoom(
            openGrid(0, 0, 1, 1, static_cast<int8_t>(-88 + 2 * (i + 1)), static_cast<int8_t>(-88 + 2 * i)));
    for (int i = 0; i + 1 < rooms; ++i) ASSERT_EQ(kit.connect(i, i + 1), 2);
    LevelData l = kit.build();
    FloorSample s;
    sampleFloor(l, 0, 10, 10, s, true, NoRoom);
    EXPECT_EQ(s.floor, (-88 + 2 * rooms) * 256);
    sampleFloor(l, rooms - 1, 10, 10, s, true, NoRoom);
    EXPECT_EQ(s.ceiling, -88 * 256);
}

TEST(SampleFloor, BranchingLinksEndInsteadOfMultiplying) {
    // Rooms in pairs by depth, each linking below and above to both rooms of
    // the next pair: followed blindly, one query would visit 2^32 rooms.
    const int depth = 32;
    LevelBuilder kit;
    for (int i = 0; i < 2 * depth; ++i) kit.addRoom(openGrid(0, 0, 1, 1, 0, -8));
    LevelData l = kit.build();
    for (int d = 0; d + 1 < depth; ++d)
        for (int k = 0; k < 2; ++k) {
            Sector& s = l.rooms[static_cast<size_t>(2 * d + k)].sectors[0];
            s.roomBelow = static_cast<uint8_t>(2 * (d + 1));
            s.roomAbove = static_cast<uint8_t>(2 * (d + 1) + 1);
        }
    FloorSample s;
    sampleFloor(l, 0, 10, 10, s, true, NoRoom);
    EXPECT_EQ(s.roomBelow, 2);
    EXPECT_EQ(s.floor, 0);
    EXPECT_EQ(s.ceiling, -2048);
}

}  // namespace
