#include "render/draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/frame_matrices.h"
#include "tests/render/fixtures.h"
#include "tests/render/gl_context.h"
#include "tests/render/scene.h"

namespace {

enum TextureIndex : uint16_t { TexRed, TexGreen, TexGrey, TexWhite };

// One tile in four bands of 64 rows: red, green, grey (100), white; one
// object texture per band.
LevelData bandedLevel() {
    LevelData l = baseLevel();
    l.palette[5] = {100, 100, 100};
    const uint8_t bands[4] = {1, 2, 5, 4};
    for (int b = 0; b < 4; ++b) std::memset(&l.tiles[static_cast<size_t>(b) * 64 * 256], bands[b], 64 * 256);
    l.objectTextures.clear();
    for (int b = 0; b < 4; ++b) l.objectTextures.push_back(objectTexture(0, 0, static_cast<uint8_t>(64 * b)));
    return l;
}

const vec3 Down{0, 0, 1};  // the screen's up when looking straight down

bool isRed(Rgb c) { return c.r > 200 && c.g < 20 && c.b < 20; }
bool isBlack(Rgb c) { return c.r < 5 && c.g < 5 && c.b < 5; }

// The floor of a lit room, one sector at light 0 and one at half light, seen
// from above: the texture's colour, scaled by each corner's shade, slightly
// fogged, and black where there is nothing.
TEST(DrawRoom, TextureTimesVertexShade) {
    LevelData l = bandedLevel();
    l.rooms[0] = emptyRoom(0, 0, 2, 1, 0, 2048);
    addFloor(l.rooms[0], TexRed, 0);
    for (size_t i = 4; i < 8; ++i) l.rooms[0].vertices[i].lighting = 4096;
    auto w = gpuWorld(l);
    ASSERT_TRUE(w);
    Picture p = drawView(*w, {1024, -1200, 512}, {1024, 0, 512}, Down, 0);
    keep(p, "room_shade");
    Rgb a = average(p, TestWidth / 2 - 20, TestHeight / 2);
    Rgb b = average(p, TestWidth / 2 + 20, TestHeight / 2);
    Rgb bright = a.r > b.r ? a : b, dim = a.r > b.r ? b : a;
    // 252 fogged by exp(-depth x 0.000025) at about 1200 units: 244.
    EXPECT_NEAR(bright.r, 244, 6);
    EXPECT_LT(bright.g + bright.b, 10);
    EXPECT_NEAR(dim.r, 244.0 * 127 / 255, 8);
    EXPECT_LT(dim.g + dim.b, 10);
    EXPECT_TRUE(isBlack(average(p, 1, 1, 1)));  // beyond the floor
    EXPECT_TRUE(w->level.rooms[0].flags & RoomFlagDrawn);
}

// Two rooms side by side joined by a portal in the wall between them. A
// portal whose normal faces away from the eye is not passed through, so the
// room behind it is not drawn, nor the items in it.
LevelData twoRooms(int16_t normalX) {
    LevelData l = bandedLevel();
    l.rooms = {emptyRoom(0, 0, 1, 1, 0, 2048), emptyRoom(1024, 0, 1, 1, 0, 2048)};
    addFloor(l.rooms[0], TexRed, 0);
    addFloor(l.rooms[1], TexGreen, 0);
    Portal p;
    p.adjoiningRoom = 1;
    p.normal = {normalX, 0, 0};
    p.vertices[0] = {1024, 0, 0};
    p.vertices[1] = {1024, -2048, 0};
    p.vertices[2] = {1024, -2048, 1024};
    p.vertices[3] = {1024, 0, 1024};
    l.rooms[0].portals = {p};
    Portal back = p;
    back.adjoiningRoom = 0;
    back.normal = {static_cast<int16_t>(-normalX), 0, 0};
    for (auto& v : back.vertices) v.x = 0;
    l.rooms[1].portals = {back};
    return l;
}

TEST(DrawRoom, PortalFacingAwayIsNotPassed) {
    for (int16_t normalX : {-1, 1}) {
        auto w = gpuWorld(twoRooms(normalX));
        ASSERT_TRUE(w);
        Picture p = drawView(*w, {800, -1500, 512}, {1024, 0, 512}, Down, 0);
        keep(p, normalX < 0 ? "portal_toward" : "portal_away");
        Rgb left = average(p, TestWidth / 2 - 30, TestHeight / 2);
        Rgb right = average(p, TestWidth / 2 + 30, TestHeight / 2);
        Rgb red = isRed(left) ? left : right, other = isRed(left) ? right : left;
        EXPECT_TRUE(isRed(red)) << "the camera's room is always drawn";
        bool drawn = w->level.rooms[1].flags & RoomFlagDrawn;
        if (normalX < 0) {  // faces the eye (which is at x < 1024)
            EXPECT_TRUE(drawn);
            EXPECT_GT(other.g, 200);
        } else {
            EXPECT_FALSE(drawn);
            EXPECT_TRUE(isBlack(other));
        }
    }
}

// A water room takes the caustics program: a blue-green tint, and a light
// that ripples with the position and the clock.
TEST(DrawRoom, WaterRoomIsTinted) {
    LevelData l = bandedLevel();
    l.rooms[0] = emptyRoom(0, 0, 4, 4, 0, 2048);
    addFloor(l.rooms[0], TexGrey, 0);
    Picture dry, wet;
    {
        auto w = gpuWorld(l);
        ASSERT_TRUE(w);
        dry = drawView(*w, {2048, -1500, 2048}, {2048, 0, 2048}, Down, 0);
    }
    l.rooms[0].flags |= RoomFlagWater;
    auto w = gpuWorld(l);
    ASSERT_TRUE(w);
    w->worldTime = 0.3f;
    wet = drawView(*w, {2048, -1500, 2048}, {2048, 0, 2048}, Down, 0);
    keep(wet, "water");
    Rgb d = average(dry, TestWidth / 2, TestHeight / 2);
    EXPECT_NEAR(d.r, d.g, 2);
    EXPECT_NEAR(d.g, d.b, 2);
    float lowest = 1e9f, highest = 0;
    for (int x = 20; x < TestWidth - 20; x += 20) {
        Rgb c = average(wet, x, TestHeight / 2, 1);
        EXPECT_NEAR(c.g, c.b, 3) << x;
        EXPECT_NEAR(c.r / c.g, 0.6f / 0.9f, 0.08f) << x;
        lowest = std::min(lowest, c.g);
        highest = std::max(highest, c.g);
    }
    EXPECT_GT(highest - lowest, 20) << "the caustics vary across the floor";
}

// Fog: the same floor seen from 1000 and from 30000 units.
TEST(DrawRoom, FogDarkensFarSurfaces) {
    LevelData l = bandedLevel();
    l.rooms[0] = emptyRoom(0, 0, 20, 20, 0, 2048);
    addFloor(l.rooms[0], TexWhite, 0);
    auto w = gpuWorld(l);
    ASSERT_TRUE(w);
    vec3 centre{10240, 0, 10240};
    Rgb nearColour = average(drawView(*w, {10240, -1000, 10240}, centre, Down, 0), TestWidth / 2,
                             TestHeight / 2);
    Picture far = drawView(*w, {10240, -30000, 10240}, centre, Down, 0);
    keep(far, "fog_far");
    Rgb farColour = average(far, TestWidth / 2, TestHeight / 2);
    EXPECT_NEAR(nearColour.r, 252 * 0.975, 4);  // exp(-1000 x 0.000025)
    EXPECT_NEAR(farColour.r, 252 * 0.472, 6);   // exp(-30000 x 0.000025)
    EXPECT_NEAR(farColour.g, farColour.r, 1);
}

}  // namespace
