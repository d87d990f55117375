// The eye's way out from the point it looks at: the farthest clear point of
// the line toward the wanted eye, through rooms, past walls, floors,
// ceilings and statics, and the same anywhere in the world.
#include <gtest/gtest.h>

#include <cmath>

#include "camera/trace.h"
#include "level/floor.h"
#include "tests/camera/camera_fixture.h"
#include "tools/levelkit/mesh.h"

namespace {

using namespace camfix;

constexpr float Clearance = 192.0f;

struct Traced {
    bool clear = false;
    EyePlace end;
};

Traced trace(const LevelData& level, int32_t room, vec3 from, vec3 to) {
    StaticBoxes statics(level);
    Traced t;
    t.clear = traceCameraPosition(EyeWorld{level, statics, Clearance}, room, from, to, t.end);
    return t;
}

// The fixture's level with every room moved by (dx, dz), statics and
// portals with them.
LevelData shifted(LevelData level, int32_t dx, int32_t dz) {
    for (Room& r : level.rooms) {
        r.info.x += dx;
        r.info.z += dz;
        for (RoomStaticMesh& s : r.statics) {
            s.x += dx;
            s.z += dz;
        }
    }
    return level;
}

// The hall with a pillar (a static 320 across, full height) at (3072, 7168).
LevelData pillarLevel() {
    LevelBuilder kit = cameraKit();
    const int16_t box[6] = {-160, 160, -4096, 0, -160, 160};
    kit.addStaticMesh(7, kit.addMesh(boxMesh({-160, -4096, -160}, {160, 0, 160})), box);
    kit.placeStatic(HallRoom, 3072, 0, 7168, 0, 7);
    return kit.build();
}

struct WayCase {
    const char* name;
    int32_t room;
    vec3 from, to;
    bool clear;
    vec3 end;  // where the eye ends
    int32_t endRoom;
};

// The line's first clear point: the clearance short of what it meets,
// measured along the face's normal, and still on the line.
constexpr int32_t H = HallRoom, E = EastRoom;
constexpr float Wall = float(WallRowEnd) + Clearance, Lid = float(Ceiling) + Clearance;
const WayCase wayCases[] = {
    {"open space all the way", H, {5120, -768, 5120}, {5120, -768, 3840}, true, {5120, -768, 3840}, H},
    {"straight into the wall row", H, {5600, -768, 2600}, {5600, -768, 320}, true, {5600, -768, Wall}, H},
    {"into a wall sector's side", H, {6900, -768, 5600}, {8780, -768, 5600}, true, {8000, -768, 5600}, H},
    {"down through the floor", H, {5120, -768, 5120}, {5120, 600, 5120}, true, {5120, -Clearance, 5120}, H},
    {"up through the ceiling", H, {5120, -768, 5120}, {5120, -5200, 5120}, true, {5120, Lid, 5120}, H},
    {"through the doorway", H, {8700, -768, 7500}, {11000, -768, 7500}, true, {11000, -768, 7500}, E},
    {"a way under a unit long", H, {5120, -768, 5120}, {5120.5f, -768, 5120}, true, {5120.5f, -768, 5120}, H},
};

TEST(TraceCameraPosition, EndsAtTheFirstClearPointOfItsLine) {
    LevelData level = cameraLevel();
    for (const WayCase& c : wayCases) {
        SCOPED_TRACE(c.name);
        Traced t = trace(level, c.room, c.from, c.to);
        EXPECT_EQ(t.clear, c.clear);
        EXPECT_LT(length(t.end.position - c.end), 32.0f)
            << t.end.position.x << ", " << t.end.position.y << ", " << t.end.position.z;
        EXPECT_EQ(t.end.room, c.endRoom);
    }
}

// Rooms far from the origin, at negative x and z, give the same answers
// moved with them: a sector found from truncated coordinates sent the march
// into a wall sector there, or ended it a sector short.
TEST(TraceCameraPosition, ALevelMovedToNegativeCoordinatesGivesTheSameWay) {
    LevelData level = cameraLevel();
    for (auto [dx, dz] : {std::pair{-20480, 0}, std::pair{0, -20480}, std::pair{-30720, -15360}}) {
        LevelData far = shifted(level, dx, dz);
        const vec3 shift{float(dx), 0, float(dz)};
        for (const WayCase& c : wayCases) {
            SCOPED_TRACE(::testing::Message() << c.name << " moved by " << dx << ", " << dz);
            Traced near = trace(level, c.room, c.from, c.to),
                   moved = trace(far, c.room, c.from + shift, c.to + shift);
            EXPECT_EQ(moved.clear, near.clear);
            EXPECT_LT(length(moved.end.position - shift - near.end.position), 0.5f);
            EXPECT_EQ(moved.end.room, near.end.room);
        }
    }
}

TEST(TraceCameraPosition, FollowsRoomsBelowAndAbove) {
    // A room under the hall's corner x < 3072, z >= 4096, its ceiling open
    // to the hall's floor there.
    LevelBuilder kit = cameraKit();
    int32_t belowRoom = kit.addRoom(openGrid(0, 4096, 3, 6, 16, 0));
    ASSERT_GT(kit.connect(HallRoom, belowRoom), 0);
    LevelData level = kit.build();
    Traced down = trace(level, HallRoom, {2048, -768, 5120}, {2048, 1800, 5120});
    EXPECT_TRUE(down.clear);
    EXPECT_EQ(down.end.position, (vec3{2048, 1800, 5120})) << "through the opening, never held back";
    EXPECT_EQ(down.end.room, belowRoom);
    Traced up = trace(level, belowRoom, {2048, 1800, 5120}, {2048, -768, 5120});
    EXPECT_EQ(up.end.position, (vec3{2048, -768, 5120}));
    EXPECT_EQ(up.end.room, HallRoom);
}

// A static blocks the way as a wall does; one that holds the point looked
// at (the player can walk into a static) does not.
TEST(TraceCameraPosition, StaticsBlockTheWayButNotFromInside) {
    LevelData level = pillarLevel();
    Traced blocked = trace(level, HallRoom, {3072, -768, 8500}, {3072, -768, 5500});
    EXPECT_TRUE(blocked.clear);
    EXPECT_NEAR(blocked.end.position.z, 7168.0f + 160.0f + Clearance, 32.0f) << "held short of the pillar";
    Traced inside = trace(level, HallRoom, {3072, -768, 7168}, {3072, -768, 5500});
    EXPECT_TRUE(inside.clear);
    EXPECT_EQ(inside.end.position, (vec3{3072, -768, 5500}));
    StaticBoxes statics(level);
    const EyeWorld world{level, statics, Clearance};
    EXPECT_FALSE(isWayOpen(world, HallRoom, {3072, -768, 8500}, {3072, -768, 5500}));
    EXPECT_TRUE(isWayOpen(world, HallRoom, {3500, -768, 8500}, {3500, -768, 5500})) << "beside the pillar";
}

// The view point wedged where nothing round it keeps the clearance: false,
// and the view point itself held as clear as its sector lets it.
TEST(TraceCameraPosition, NoClearPointGivesTheViewPointHeldClear) {
    LevelBuilder kit = cameraKit();
    RoomGrid low = openGrid(20480, 8192, 3, 3, 0, -1);  // a crawlspace 256 high
    kit.addRoom(low);
    LevelData level = kit.build();
    Traced t = trace(level, 3, {21504, -100, 9216}, {21504, -100, 8400});
    EXPECT_FALSE(t.clear);
    EXPECT_EQ(t.end.position.y, -128.0f) << "half-way between floor and ceiling";
}

// Over a steep slope the eye keeps its clearance from the slope where it
// rises highest within reach, not only from the floor beneath it.
TEST(KeepClear, KeepsClearOfASlopeWhereItRisesWithinReach) {
    LevelBuilder kit = cameraKit();
    RoomGrid slopes = openGrid(20480, 8192, 3, 3, 0, -16);
    slopes.at(1, 1).floorSlope = {3, 0};
    slopes.at(1, 1).floor = -4;
    kit.addRoom(slopes);
    LevelData level = kit.build();
    for (float x : {21504.0f + 200, 22016.0f, 22528.0f - 200}) {
        EyePlace p{{x, -100, 9728}, 3};
        ASSERT_TRUE(keepClear(level, p, Clearance));
        for (float dx = -Clearance; dx <= Clearance; dx += 16) {
            FloorSample s;
            int32_t qx = floorUnits(std::clamp(p.position.x + dx, 21504.0f, 22527.0f));
            sampleFloor(level, 3, qx, 9728, s, true, NoRoom);
            EXPECT_GE(float(s.floor) - p.position.y, Clearance - 0.5f) << "at " << x << " + " << dx;
        }
    }
}

}  // namespace
