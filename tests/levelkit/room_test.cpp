#include "tests/levelkit/kit_io.h"

#include "level/floor.h"

namespace {

// Every face of a room must be seen from inside: its right-hand normal
// points away from a viewer in the room (the renderer culls the other side).
void expectSeenFrom(const Room& room, int64_t vx, int64_t vy, int64_t vz) {
    auto check = [&](const uint16_t* corners, const char* kind, size_t i) {
        Vec3i n = faceNormal(room, corners);
        const RoomVertex& a = room.vertices[corners[0]];
        int64_t toViewer = n.x * (vx - a.x) + n.y * (vy - a.y) + n.z * (vz - a.z);
        EXPECT_LT(toViewer, 0) << kind << " " << i;
    };
    for (size_t i = 0; i < room.quads.size(); ++i) check(room.quads[i].vertices, "quad", i);
    for (size_t i = 0; i < room.triangles.size(); ++i) check(room.triangles[i].vertices, "triangle", i);
}

TEST(RoomGrid, BoxRoomHasFloorsCeilingsAndWallsSeenFromInside) {
    LevelBuilder kit;
    kit.addObjectTexture(cellTexture(0, 0));
    kit.addRoom(boxGrid(2048, 4096, 4, 4, 0, -8));
    LevelData l;
    ASSERT_TRUE(reload(kit.build(), l));
    const Room& room = l.rooms[0];
    EXPECT_EQ(room.info.x, 2048);
    EXPECT_EQ(room.info.z, 4096);
    EXPECT_EQ(room.info.yBottom, 0);
    EXPECT_EQ(room.info.yTop, -2048);
    // 2 x 2 inner sectors: 4 floors, 4 ceilings, 8 walls; corners shared.
    EXPECT_EQ(room.quads.size(), 16u);
    EXPECT_EQ(room.triangles.size(), 0u);
    EXPECT_EQ(room.vertices.size(), 18u);  // 9 floor and 9 ceiling grid points
    expectSeenFrom(room, 2048, -1000, 2048);
    EXPECT_EQ(room.sectors[0].floor, WallHeight);
    EXPECT_EQ(room.sectors[1 * 4 + 1].floor, 0);
    EXPECT_EQ(room.sectors[1 * 4 + 1].ceiling, -8);
    EXPECT_EQ(room.sectors[1 * 4 + 1].floorIndex, 0);
}

TEST(RoomGrid, StepsAreDrawnOnceFromTheLowerSide) {
    LevelBuilder kit;
    kit.addObjectTexture(cellTexture(0, 0));
    RoomGrid g = boxGrid(0, 0, 5, 5, 0, -8);
    g.at(2, 2).floor = -2;    // a block in the middle, 512 high
    g.at(1, 1).ceiling = -6;  // a lowered ceiling in a corner
    kit.addRoom(g);
    LevelData l;
    ASSERT_TRUE(reload(kit.build(), l));
    const Room& room = l.rooms[0];
    size_t blockSides = 0, ceilingSides = 0;
    for (const auto& q : room.quads) {
        int32_t ys[4];
        for (int k = 0; k < 4; ++k) ys[k] = room.vertices[q.vertices[k]].y;
        bool vertical = room.vertices[q.vertices[0]].x == room.vertices[q.vertices[2]].x ||
                        room.vertices[q.vertices[0]].z == room.vertices[q.vertices[2]].z;
        if (!vertical) continue;
        int32_t lo = *std::min_element(ys, ys + 4), hi = *std::max_element(ys, ys + 4);
        if (lo == -512 && hi == 0) {
            ++blockSides;
            // Seen from outside the block: its normal points into the block.
            Vec3i n = faceNormal(room, q.vertices);
            const RoomVertex& a = room.vertices[q.vertices[0]];
            EXPECT_GT(n.x * (2560 - a.x) + n.z * (2560 - a.z), 0);
        }
        if (lo == -2048 && hi == -1536) ++ceilingSides;
    }
    EXPECT_EQ(blockSides, 4u);
    EXPECT_EQ(ceilingSides, 2u);  // the other two sides of that sector are walls
    EXPECT_EQ(room.info.yTop, -2048);
}

TEST(RoomGrid, SlopedFloorFacesMatchTheFloorQuery) {
    // Each slope direction: the corners of the generated floor face lie
    // exactly where sampleFloor puts the floor, ceilings likewise.
    const Slope slopes[] = {{2, 0}, {-2, 0}, {0, 3}, {0, -3}, {1, -1}};
    for (const Slope& slope : slopes) {
        LevelBuilder kit;
        kit.addObjectTexture(cellTexture(0, 0));
        RoomGrid g = boxGrid(0, 0, 3, 3, 0, -12);
        g.at(1, 1).floorSlope = slope;
        g.at(1, 1).ceilingSlope = slope;
        kit.addRoom(g);
        LevelData l;
        ASSERT_TRUE(reload(kit.build(), l));
        const Room& room = l.rooms[0];
        ASSERT_NE(room.sectors[4].floorIndex, 0);
        size_t checked = 0;
        for (const auto& q : room.quads) {
            // A floor or ceiling spans the sector in x and in z; a wall does not.
            int xs = 0, zs = 0;
            for (int k = 0; k < 4; ++k) {
                const RoomVertex& v = room.vertices[q.vertices[k]];
                xs |= v.x == 1024 ? 1 : v.x == 2048 ? 2 : 4;
                zs |= v.z == 1024 ? 1 : v.z == 2048 ? 2 : 4;
            }
            if (xs != 3 || zs != 3) continue;
            for (int k = 0; k < 4; ++k) {
                const RoomVertex& v = room.vertices[q.vertices[k]];
                // Sample just inside the sector at this corner; the query is
                // exact at the low edges and one unit short of the high ones.
                int32_t x = v.x == 2048 ? 2047 : 1024, z = v.z == 2048 ? 2047 : 1024;
                FloorSample s;
                sampleFloor(l, 0, x, z, s, false, NoRoom);
                int32_t want = v.y < -1500 ? s.ceiling : s.floor;
                EXPECT_NEAR(v.y, want, 3)
                    << int(slope.x) << "," << int(slope.z) << " at " << v.x << "," << v.z;
                ++checked;
            }
        }
        EXPECT_EQ(checked, 8u);
        EXPECT_EQ(room.info.yBottom, 256 * (std::abs(slope.x) + std::abs(slope.z)));
    }
}

}  // namespace
