#include <gtest/gtest.h>

#include "camera/trace.h"
#include "level/floor.h"
#include "tests/camera/camera_fixture.h"

namespace {

using namespace camfix;

constexpr float Clearance = 192.0f;

bool inOpenSpace(const LevelData& level, int32_t room, vec3 p) {
    FloorSample s;
    sampleFloor(level, room, int32_t(p.x), int32_t(p.z), s, false, NoRoom);
    return s.ceiling <= int32_t(p.y) && int32_t(p.y) <= s.floor;
}

TEST(TraceCameraPosition, EndsOutsideTheWallsItMeets) {
    LevelData level = cameraLevel();
    struct Case {
        const char* name;
        vec3 from, to;
        float lowZ, highZ;  // where the end may lie
        float lowX, highX;
    } cases[] = {
        // Straight into the wall row: pushed back across the edge it came
        // through, ending between that edge and 256 units beyond it.
        {"into the wall row", {5600, -768, 1600}, {5600, -768, 320}, 1024, 1280, 5600, 5600},
        {"into the wall row, another phase", {5600, -768, 1664}, {5600, -768, 384}, 1024, 1280,
         5600, 5600},
        // On a cell boundary the nearest edge leads sideways into the next
        // wall cell: the march bends along the row but never ends in it.
        {"along a cell boundary into the row", {5120, -768, 1600}, {5120, -768, 320}, 1024, 1600,
         3800, 5120},
        // Toward the lone wall sector from its low-x side: held outside it.
        {"into a wall sector's side", {6900, -768, 5600}, {8780, -768, 5600}, 5600, 5600, 7936, 8192},
        {"open space all the way", {5120, -768, 5120}, {5120, -768, 3840}, 3840, 3840, 5120, 5120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vec3 end = traceCameraPosition(level, HallRoom, c.from, c.to, Clearance);
        EXPECT_TRUE(inOpenSpace(level, HallRoom, end)) << end.x << ", " << end.y << ", " << end.z;
        EXPECT_GE(end.z, c.lowZ - 0.01f);
        EXPECT_LE(end.z, c.highZ + 0.01f);
        EXPECT_GE(end.x, c.lowX - 0.01f);
        EXPECT_LE(end.x, c.highX + 0.01f);
        EXPECT_EQ(end.y, c.from.y);
    }
}

TEST(TraceCameraPosition, PassesThroughADoorwayIntoTheNextRoom) {
    LevelData level = cameraLevel();
    vec3 from{8700, -768, 7500}, to{11000, -768, 7500};
    vec3 end = traceCameraPosition(level, HallRoom, from, to, Clearance);
    EXPECT_NEAR(end.x, to.x, 0.05f) << "not pushed back at the doorway's wall cell";
    EXPECT_EQ(end.z, to.z);
    EXPECT_TRUE(inOpenSpace(level, EastRoom, end));
}

TEST(TraceCameraPosition, ShortWayReturnsTheStart) {
    LevelData level = cameraLevel();
    vec3 from{5120, -768, 5120};
    EXPECT_EQ(traceCameraPosition(level, HallRoom, from, from, Clearance), from);
    EXPECT_EQ(traceCameraPosition(level, HallRoom, from, from + vec3{0.5f, 0.5f, 0.5f}, Clearance), from);
}

TEST(TraceCameraPosition, FollowsRoomsBelowAndAbove) {
    // A room under the hall's corner x < 3072, z >= 4096, its ceiling open
    // to the hall's floor there.
    LevelBuilder kit = cameraKit();
    int32_t belowRoom = kit.addRoom(openGrid(0, 4096, 3, 6, 16, 0));
    ASSERT_GT(kit.connect(HallRoom, belowRoom), 0);
    LevelData level = kit.build();
    vec3 from{2048, -768, 5120};
    // Down through the opening: never pushed back, ends in the room below.
    vec3 end = traceCameraPosition(level, HallRoom, from, {2048, 1800, 5120}, Clearance);
    EXPECT_EQ(end.x, from.x);
    EXPECT_EQ(end.z, from.z);
    EXPECT_NEAR(end.y, 1800.0f, 0.01f);
    // Down where there is no opening: held its clearance above the floor.
    end = traceCameraPosition(level, HallRoom, {5120, -768, 5120}, {5120, 1800, 5120}, Clearance);
    EXPECT_EQ(end, (vec3{5120, -Clearance, 5120}));
    // Up from below through the same opening.
    end = traceCameraPosition(level, belowRoom, {2048, 1800, 5120}, {2048, -768, 5120}, Clearance);
    EXPECT_NEAR(end.y, -768.0f, 0.01f);
    EXPECT_EQ(end.x, 2048.0f);
}

// A way that passes through the floor or the ceiling of the sector it is in
// goes on along it, its clearance away: the eye ends above or below the
// wanted point, not stopped where the way first met the floor.
TEST(TraceCameraPosition, FloorsAndCeilingsHoldTheWayOnTheirNearSide) {
    LevelData level = cameraLevel();
    vec3 from{5120, -768, 5120};
    struct Case {
        const char* name;
        vec3 to;
        float y;
    } cases[] = {
        {"down through the floor", {4120, 600, 5120}, -Clearance},
        {"up through the ceiling", {4120, -5200, 5120}, float(Ceiling) + Clearance},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vec3 end = traceCameraPosition(level, HallRoom, from, c.to, Clearance);
        EXPECT_NEAR(end.x, c.to.x, 0.5f);
        EXPECT_EQ(end.z, c.to.z);
        EXPECT_EQ(end.y, c.y);
    }
}

}  // namespace
