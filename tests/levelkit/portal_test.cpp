#include "tests/levelkit/kit_io.h"

#include "level/floor.h"

namespace {

LevelBuilder kitWithTexture() {
    LevelBuilder kit;
    kit.addObjectTexture(cellTexture(0, 0));
    return kit;
}

// The portal's corners run clockwise seen from its own room: their
// right-hand normal points against the stored normal, and a point in the
// owning room passes the renderer's facing test.
void expectSeenFromOwner(const Portal& p, int32_t ex, int32_t ey, int32_t ez) {
    const PortalVertex &a = p.vertices[0], &b = p.vertices[1], &c = p.vertices[2];
    int64_t ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    int64_t vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    int64_t nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    EXPECT_LT(nx * p.normal.x + ny * p.normal.y + nz * p.normal.z, 0);
    EXPECT_GT(p.normal.x * (ex - a.x) + p.normal.y * (ey - a.y) + p.normal.z * (ez - a.z), 0);
}

// A face on the plane x that reaches down to the floor at y = 0.
bool hasWallDownToFloorAt(const Room& room, int32_t x) {
    for (const auto& q : room.quads) {
        bool onPlane = true, floorHigh = false;
        for (int k = 0; k < 4; ++k) {
            onPlane = onPlane && room.vertices[q.vertices[k]].x == x;
            floorHigh = floorHigh || room.vertices[q.vertices[k]].y == 0;
        }
        if (onPlane && floorHigh) return true;
    }
    return false;
}

TEST(Connect, SideBySideRoomsGetPortalsAndHandovers) {
    LevelBuilder kit = kitWithTexture();
    int32_t a = kit.addRoom(boxGrid(0, 0, 4, 4, 0, -8));
    int32_t b = kit.addRoom(boxGrid(2048, 0, 4, 4, 2, -6));  // lower ceiling, floor one step down
    ASSERT_EQ(kit.connect(a, b), 2);
    LevelData l;
    ASSERT_TRUE(reload(kit.build(), l));
    ASSERT_EQ(l.rooms[0].portals.size(), 1u);
    ASSERT_EQ(l.rooms[1].portals.size(), 1u);
    const Portal& pa = l.rooms[0].portals[0];
    const Portal& pb = l.rooms[1].portals[0];
    EXPECT_EQ(pa.adjoiningRoom, 1);
    EXPECT_EQ(pb.adjoiningRoom, 0);
    EXPECT_EQ(pa.normal.x, -1);  // into room a, which lies on the low-x side
    EXPECT_EQ(pb.normal.x, 1);
    for (const auto& v : pa.vertices) {
        EXPECT_EQ(v.x, 3072);  // the plane between the insides, in a's coordinates
        EXPECT_TRUE(v.z == 1024 || v.z == 3072);
        EXPECT_TRUE(v.y == -1536 || v.y == 0);  // the common height of both openings
    }
    for (const auto& v : pb.vertices) EXPECT_EQ(v.x, 1024);
    expectSeenFromOwner(pa, 1500, -500, 2000);
    expectSeenFromOwner(pb, 2000, -500, 2000);
    EXPECT_FALSE(hasWallDownToFloorAt(l.rooms[0], 3072));  // only the lintel above the opening
    EXPECT_TRUE(hasWallDownToFloorAt(l.rooms[0], 1024));
    EXPECT_TRUE(hasWallDownToFloorAt(l.rooms[1], 1024));  // b's step down from a's floor

    // a's edge sector hands over to b with b's heights; with follow the
    // sample is b's own.
    FloorSample s;
    sampleFloor(l, a, 3500, 1500, s, false, NoRoom);
    EXPECT_EQ(s.roomNext, b);
    EXPECT_EQ(s.floor, 512);
    sampleFloor(l, b, 2500, 1500, s, false, NoRoom);
    EXPECT_EQ(s.roomNext, a);
    EXPECT_EQ(s.floor, 0);
    sampleFloor(l, a, 3500, 1500, s, true, NoRoom);
    EXPECT_EQ(s.roomNext, NoRoom);  // b's own inside sector there
    EXPECT_EQ(s.floor, 512);
}

TEST(Connect, DoorwayOpensOnlyTheRowsAsked) {
    LevelBuilder kit = kitWithTexture();
    int32_t a = kit.addRoom(boxGrid(0, 0, 5, 5, 0, -8));
    int32_t b = kit.addRoom(boxGrid(0, 3072, 5, 5, 0, -8));  // beside a along z
    ASSERT_EQ(kit.connect(a, b, 2048, 3072), 2);
    LevelData l;
    ASSERT_TRUE(reload(kit.build(), l));
    const Portal& p = l.rooms[a].portals.at(0);
    EXPECT_EQ(p.normal.z, -1);
    for (const auto& v : p.vertices) {
        EXPECT_EQ(v.z, 4096);
        EXPECT_TRUE(v.x == 2048 || v.x == 3072);
    }
    expectSeenFromOwner(p, 2500, -500, 2500);
    expectSeenFromOwner(l.rooms[b].portals.at(0), 2500, -500, 2500);
    EXPECT_NE(l.rooms[a].sectors[2 * 5 + 4].floorIndex, 0);  // the doorway sector
    EXPECT_EQ(l.rooms[a].sectors[1 * 5 + 4].floor, WallHeight);
}

TEST(Connect, RoomsAboveAndBelowShareTheirFloorAndCeiling) {
    LevelBuilder kit = kitWithTexture();
    int32_t lower = kit.addRoom(boxGrid(0, 0, 4, 4, 0, -8));
    int32_t upper = kit.addRoom(boxGrid(1024, 0, 4, 4, -8, -16));  // overlaps one column
    ASSERT_EQ(kit.connect(upper, lower), 2);
    LevelData l;
    ASSERT_TRUE(reload(kit.build(), l));
    const Room& up = l.rooms[upper];
    const Room& down = l.rooms[lower];
    ASSERT_EQ(up.portals.size(), 1u);
    EXPECT_EQ(up.portals[0].normal.y, -1);  // seen from above
    EXPECT_EQ(down.portals.at(0).normal.y, 1);
    expectSeenFromOwner(up.portals[0], 500, -3000, 2000);
    expectSeenFromOwner(down.portals[0], 2000, -1000, 2000);
    for (const auto& v : up.portals[0].vertices) {
        EXPECT_EQ(v.y, -2048);
        EXPECT_TRUE(v.x == 1024 || v.x == 2048);  // the shared column, in upper's coordinates
    }
    // Upper's sector over the lower room opens downwards, and lower's up.
    EXPECT_EQ(up.sectors[0 * 4 + 1].roomBelow, NoRoom);  // wall column
    EXPECT_EQ(up.sectors[1 * 4 + 1].roomBelow, lower);
    EXPECT_EQ(down.sectors[2 * 4 + 1].roomAbove, upper);
    EXPECT_EQ(down.sectors[1 * 4 + 1].roomAbove, NoRoom);
    FloorSample s;
    sampleFloor(l, upper, 2500, 1500, s, true, NoRoom);
    EXPECT_EQ(s.floor, 0);  // the lower room's floor
    sampleFloor(l, upper, 2500, 1500, s, false, NoRoom);
    EXPECT_EQ(s.floor, -2048);
    sampleFloor(l, lower, 2500, 1500, s, true, NoRoom);
    EXPECT_EQ(s.ceiling, -4096);
    // The opened floor and ceiling are not drawn: one floor fewer upstairs.
    EXPECT_EQ(up.quads.size(), 16u - 2u);
    EXPECT_EQ(down.quads.size(), 16u - 2u);
}

TEST(Connect, RoomsThatDoNotTouchGetNothing) {
    LevelBuilder kit = kitWithTexture();
    int32_t a = kit.addRoom(boxGrid(0, 0, 4, 4, 0, -8));
    int32_t b = kit.addRoom(boxGrid(8192, 0, 4, 4, 0, -8));
    int32_t c = kit.addRoom(boxGrid(2048, 0, 4, 4, -20, -24));  // beside a, but no common height
    EXPECT_EQ(kit.connect(a, b), 0);
    EXPECT_EQ(kit.connect(a, c), 0);
    EXPECT_EQ(kit.connect(a, a), 0);
    // Rooms already connected are not connected twice.
    int32_t d = kit.addRoom(boxGrid(0, 2048, 4, 4, 0, -8));
    int32_t e = kit.addRoom(boxGrid(0, 0, 4, 4, -8, -16));
    EXPECT_EQ(kit.connect(a, d), 2);
    EXPECT_EQ(kit.connect(d, a), 0);
    EXPECT_EQ(kit.connect(e, a), 2);
    EXPECT_EQ(kit.connect(a, e), 0);
    LevelData l;
    ASSERT_TRUE(reload(kit.build(), l));
    EXPECT_EQ(l.rooms[a].portals.size(), 2u);
    EXPECT_TRUE(l.rooms[b].portals.empty());
    EXPECT_TRUE(l.rooms[c].portals.empty());
}

}  // namespace
