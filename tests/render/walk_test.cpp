#include <gtest/gtest.h>

#include <algorithm>

#include "render/draw.h"
#include "render/geometry.h"
#include "render/gl_functions.h"
#include "tests/render/fixtures.h"
#include "tests/render/gl_context.h"
#include "tests/render/model_fixture.h"
#include "tests/render/scene.h"

namespace {

Portal portal(uint16_t to, int16_t x, int16_t z0, int16_t z1, int16_t normalX) {
    Portal p;
    p.adjoiningRoom = to;
    p.normal = {normalX, 0, 0};
    // Seen from the side the normal points to, the corners run clockwise.
    if (normalX > 0) std::swap(z0, z1);
    p.vertices[0] = {x, 0, z1};
    p.vertices[1] = {x, -2048, z1};
    p.vertices[2] = {x, -2048, z0};
    p.vertices[3] = {x, 0, z0};
    return p;
}

// Room 0 opens into rooms 1 and 2, and both of them open into room 3, so
// the walk reaches room 3 twice. Without the second way in, room 2 has no
// portal to room 3. Room 3 holds a static mesh, a white square.
LevelData diamond(bool twoWays) {
    LevelData l = baseLevel();
    l.rooms = {emptyRoom(0, 0, 1, 2, 0, 2048), emptyRoom(1024, 0, 1, 1, 0, 2048),
               emptyRoom(1024, 1024, 1, 1, 0, 2048), emptyRoom(2048, 0, 1, 2, 0, 2048)};
    for (Room& r : l.rooms) addFloor(r, 0, 0);
    l.rooms[0].portals = {portal(1, 1024, 0, 1024, -1), portal(2, 1024, 1024, 2048, -1)};
    l.rooms[1].portals = {portal(0, 0, 0, 1024, 1), portal(3, 1024, 0, 1024, -1)};
    l.rooms[2].portals = {portal(0, 0, 0, 1024, 1)};
    if (twoWays) l.rooms[2].portals.push_back(portal(3, 1024, 0, 1024, -1));
    l.rooms[3].portals = {portal(1, 0, 0, 1024, 1), portal(2, 0, 1024, 2048, 1)};
    l.meshOffsets = {appendMesh(l.meshData, whiteSquare())};
    StaticMesh definition;
    definition.id = 7;
    definition.mesh = 0;
    const int16_t box[6] = {-300, 300, -300, 0, -300, 300};
    std::copy(box, box + 6, definition.visibilityBox);
    l.staticMeshes = {definition};
    l.rooms[3].statics = {{2560, 0, 1024, 0, 0, 7, 0}};
    return l;
}

using GenQueries = PFNGLGENQUERIESPROC;
using BeginQuery = PFNGLBEGINQUERYPROC;
using EndQuery = PFNGLENDQUERYPROC;
using GetQueryObjectuiv = PFNGLGETQUERYOBJECTUIVPROC;

// Fragments written by one frame with the depth test passing everything, so
// a surface drawn twice counts twice.
GLuint samplesDrawn(World& w, vec3 eye = {500, -1500, 1024}, vec3 target = {2048, 0, 1024},
                    vec3 up = {1, 0, 0}) {
    static auto gen = reinterpret_cast<GenQueries>(testGLLookup("glGenQueries"));
    static auto begin = reinterpret_cast<BeginQuery>(testGLLookup("glBeginQuery"));
    static auto end = reinterpret_cast<EndQuery>(testGLLookup("glEndQuery"));
    static auto result = reinterpret_cast<GetQueryObjectuiv>(testGLLookup("glGetQueryObjectuiv"));
    GLuint query = 0;
    gen(1, &query);
    glDepthFunc(GL_ALWAYS);
    begin(GL_SAMPLES_PASSED, query);
    drawView(w, eye, target, up, 0);
    end(GL_SAMPLES_PASSED);
    glDepthFunc(GL_LESS);
    GLuint samples = 0;
    result(query, GL_QUERY_RESULT, &samples);
    return samples;
}

// Counting every fragment written shows that room 3's floor and its static
// mesh are drawn once however many ways the walk reaches them.
TEST(RoomWalk, RoomReachedTwiceIsDrawnOnce) {
    ASSERT_TRUE(ensureGLContext());
    // Over the whole picture: the scissor round each room's openings would
    // make the count depend on which openings showed it.
    setReferenceDrawing(true);
    GLuint counts[2];
    int32_t calls[2];
    for (bool twoWays : {false, true}) {
        auto w = gpuWorld(diamond(twoWays));
        ASSERT_TRUE(w);
        counts[twoWays] = samplesDrawn(*w);
        calls[twoWays] = drawRangeCalls;
        EXPECT_TRUE(w->level.rooms[3].statics[0].drawMark & StaticDrawn);
        for (size_t i = 0; i < w->level.rooms.size(); ++i)
            EXPECT_TRUE(w->level.rooms[i].flags & RoomFlagDrawn) << "room " << i << " two ways " << twoWays;
        keep(readPicture(TestWidth, TestHeight), twoWays ? "diamond_two" : "diamond_one");
    }
    setReferenceDrawing(false);
    EXPECT_GT(counts[0], 1000u);
    EXPECT_EQ(counts[1], counts[0]);
    EXPECT_EQ(calls[0], 5);  // four rooms and the static mesh
    EXPECT_EQ(calls[1], 5);
}

// The room beyond a doorway is drawn only inside the doorway's rectangle on
// the picture: fewer fragments reach the picture when every one is counted
// (the fixture has floors and no walls, so the far floor would show round
// the doorway too), and the pixel in the middle of the doorway is the same.
TEST(RoomWalk, RoomsAreDrawnOnlyInsideTheirOpenings) {
    ASSERT_TRUE(ensureGLContext());
    LevelData l = baseLevel();
    l.rooms = {emptyRoom(0, 0, 1, 1, 0, 2048), emptyRoom(1024, -2048, 4, 5, 0, 2048)};
    for (Room& r : l.rooms) addFloor(r, 0, 0);
    Portal door = portal(1, 1024, 384, 640, -1);
    for (auto& corner : door.vertices) corner.y = static_cast<int16_t>(corner.y == 0 ? 0 : -512);
    l.rooms[0].portals = {door};
    auto w = gpuWorld(l);
    ASSERT_TRUE(w);
    GLuint counts[2];
    std::vector<uint8_t> middles[2];
    for (bool whole : {true, false}) {
        setReferenceDrawing(whole);
        const vec3 eye{300, -256, 512}, target{2048, 0, 512}, up{0, -1, 0};
        counts[whole] = samplesDrawn(*w, eye, target, up);
        Picture p = drawView(*w, eye, target, up, 0);
        const uint8_t* middle = p.at(TestWidth / 2, TestHeight / 2);
        middles[whole].assign(middle, middle + 4);
    }
    setReferenceDrawing(false);
    EXPECT_LT(counts[false], counts[true]);
    EXPECT_GT(middles[false][0] + middles[false][1] + middles[false][2], 0)
        << "the far floor shows in the doorway";
    EXPECT_EQ(middles[false], middles[true]);
}

// An item stands in the room behind a portal: drawn when the portal faces
// the eye, not drawn when the walk does not reach its room, though in view.
TEST(RoomWalk, ItemOfARoomNotReachedIsNotDrawn) {
    for (int16_t normalX : {-1, 1}) {
        LevelData l = modelLevel(ModelLevel{});
        l.rooms = {emptyRoom(0, 0, 1, 1, 0, 2048), emptyRoom(1024, 0, 1, 1, 0, 2048)};
        for (Room& r : l.rooms) addFloor(r, 0, 0);
        l.rooms[0].portals = {portal(1, 1024, 0, 1024, normalX)};
        l.items[0].room = 1;
        l.items[0].x = 1536;
        l.items[0].z = 512;
        auto w = gpuWorld(l);
        ASSERT_TRUE(w);
        Picture p = drawView(*w, {800, -1500, 512}, {1024, 0, 512}, {0, 0, 1}, 0);
        int white = 0;
        for (int32_t y = 0; y < p.height; ++y)
            for (int32_t x = 0; x < p.width; ++x)
                if (p.at(x, y)[1] > 200) ++white;
        if (normalX < 0)
            EXPECT_GT(white, 50);
        else
            EXPECT_EQ(white, 0);
    }
}

}  // namespace

namespace {

// Triangles a picture hands to the rasteriser, before clipping.
GLuint trianglesDrawn(World& w, vec3 eye, vec3 target) {
    static auto gen = reinterpret_cast<GenQueries>(testGLLookup("glGenQueries"));
    static auto begin = reinterpret_cast<BeginQuery>(testGLLookup("glBeginQuery"));
    static auto end = reinterpret_cast<EndQuery>(testGLLookup("glEndQuery"));
    static auto result = reinterpret_cast<GetQueryObjectuiv>(testGLLookup("glGetQueryObjectuiv"));
    GLuint query = 0;
    gen(1, &query);
    begin(GL_PRIMITIVES_GENERATED, query);
    drawView(w, eye, target, {1, 0, 0}, 0);
    end(GL_PRIMITIVES_GENERATED);
    GLuint triangles = 0;
    result(query, GL_QUERY_RESULT, &triangles);
    return triangles;
}

// A large room seen in part: the chunks outside the view are left out, and
// the picture is the same as with the room drawn whole.
TEST(RoomWalk, ChunksOutsideTheViewAreLeftOut) {
    ASSERT_TRUE(ensureGLContext());
    LevelData l = baseLevel();
    l.rooms = {emptyRoom(0, 0, 24, 24, 0, 2048)};
    addFloor(l.rooms[0], 0, 0);
    const vec3 eye{2048, -1200, 2048}, target{2560, 0, 2048};
    auto culled = gpuWorld(l);
    auto whole = gpuWorld(l);
    ASSERT_TRUE(culled && whole);
    ASSERT_GT(whole->geometry->roomRanges[0].chunkCount, 4);
    // The same faces as one chunk whose box holds everything.
    RoomRanges& one = whole->geometry->roomRanges[0];
    whole->geometry->roomChunks[static_cast<size_t>(one.firstChunk)] = RoomChunk{
        one.geometry, {{-1e6f, -1e6f, -1e6f}, {1e6f, 1e6f, 1e6f}}};
    one.chunkCount = 1;

    EXPECT_EQ(trianglesDrawn(*whole, eye, target), 24u * 24u * 2u);
    EXPECT_LT(trianglesDrawn(*culled, eye, target), 24u * 24u);
    Picture a = drawView(*culled, eye, target, {1, 0, 0}, 0);
    Picture b = drawView(*whole, eye, target, {1, 0, 0}, 0);
    EXPECT_EQ(a.rgba, b.rgba);
}

}  // namespace
