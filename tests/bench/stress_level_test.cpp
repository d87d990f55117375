// The stress levels of the benchmarks load and validate at every size the
// benchmarks use, and their portals join rooms that really touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "bench/stress_level.h"
#include "core/math.h"
#include "core/reader.h"
#include "level/loader.h"
#include "tools/levelkit/writer.h"

namespace {

bool load(const StressShape& shape, LevelData& level, LevelError& error) {
    std::vector<uint8_t> bytes = writeLevel(stressLevel(shape));
    Reader reader = memoryReader(bytes.data(), static_cast<int32_t>(bytes.size()));
    return loadLevel(level, reader, error);
}

// A portal's corners in world space, sorted, so that the two sides of one
// opening compare equal.
std::array<std::array<int32_t, 3>, 4> worldCorners(const Room& room, const Portal& p) {
    std::array<std::array<int32_t, 3>, 4> c;
    for (int k = 0; k < 4; ++k)
        c[k] = {room.info.x + p.vertices[k].x, p.vertices[k].y, room.info.z + p.vertices[k].z};
    std::sort(c.begin(), c.end());
    return c;
}

struct Shape {
    int32_t rooms, items;
    bool player;
};

TEST(StressLevel, LoadsAtEverySizeTheBenchmarksUse) {
    for (Shape s : {Shape{100, 200, true}, Shape{25, 200, true}, Shape{400, 200, true}, Shape{800, 200, true},
                    Shape{100, 3200, true}, Shape{100, 50, false}}) {
        StressShape shape;
        shape.rooms = s.rooms;
        shape.items = s.items;
        shape.withPlayer = s.player;
        LevelData level;
        LevelError error;
        ASSERT_TRUE(load(shape, level, error))
            << s.rooms << " rooms, " << s.items << " items: " << error.block << ": " << error.detail;
        EXPECT_EQ(level.rooms.size(), static_cast<size_t>(s.rooms));
        EXPECT_EQ(level.itemCount, static_cast<uint32_t>(s.items + (s.player ? 1 : 0)));
        EXPECT_EQ(level.tileCount, 16u);
    }
}

TEST(StressLevel, DefaultIsAboutTwoAndAHalfMegabytes) {
    size_t bytes = writeLevel(stressLevel(StressShape{})).size();
    EXPECT_GT(bytes, 2'000'000u);
    EXPECT_LT(bytes, 3'000'000u);
}

TEST(StressLevel, PortalsJoinRoomsThatTouchFromBothSides) {
    LevelData level;
    LevelError error;
    ASSERT_TRUE(load(StressShape{}, level, error)) << error.detail;
    for (size_t r = 0; r < level.rooms.size(); ++r) {
        const Room& room = level.rooms[r];
        ASSERT_EQ(room.portals.size(), r == 0 || r + 1 == level.rooms.size() ? 1u : 2u);
        for (const Portal& p : room.portals) {
            const Room& other = level.rooms[p.adjoiningRoom];
            auto back = std::find_if(other.portals.begin(), other.portals.end(),
                                     [&](const Portal& q) { return q.adjoiningRoom == r; });
            ASSERT_NE(back, other.portals.end()) << "room " << r;
            EXPECT_EQ(worldCorners(room, p), worldCorners(other, *back)) << "room " << r;
            // The two sides face opposite ways, each into its own room.
            EXPECT_EQ(p.normal.x, -back->normal.x);
            EXPECT_EQ(p.normal.z, -back->normal.z);
            int32_t cx = room.info.x + 4096, cz = room.info.z + 4096;
            int32_t px = room.info.x + p.vertices[0].x, pz = room.info.z + p.vertices[0].z;
            EXPECT_GT(p.normal.x * (cx - px) + p.normal.z * (cz - pz), 0) << "room " << r;

            // Wound so that the planes a portal walk builds from its edges, seen
            // from inside the room, hold the space beyond the opening: a point
            // past its middle lies on the inner side of every edge plane.
            vec3 eye{float(cx), -2048.0f, float(cz)};
            vec3 corner[4], middle{0.0f, 0.0f, 0.0f};
            for (int k = 0; k < 4; ++k) {
                corner[k] = {float(room.info.x + p.vertices[k].x), float(p.vertices[k].y),
                             float(room.info.z + p.vertices[k].z)};
                middle += corner[k] * 0.25f;
            }
            vec3 beyond = middle - vec3{float(p.normal.x), 0.0f, float(p.normal.z)} * 1000.0f;
            bool inside = true;
            for (int k = 0; k < 4; ++k) {
                vec3 n = cross(corner[k] - eye, corner[(k + 1) % 4] - eye);
                inside = inside && dot(n, beyond - eye) >= 0.0f;
            }
            EXPECT_TRUE(inside) << "room " << r << " portal to " << p.adjoiningRoom;
        }
    }
}

}  // namespace
