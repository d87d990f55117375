// Draws built rooms on real GL with the renderer's culling (glCullFace
// GL_FRONT, counter-clockwise fronts) and the camera's matrices: from inside,
// rooms joined by their openings must cover the whole picture, and a plain
// box drawn with the other side culled must show nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/math.h"
#include "platform/headless/headless.h"
#include "render/gl.h"
#include "tests/levelkit/kit_io.h"

namespace {

constexpr int Size = 96;

class GlWindow {
public:
    GlWindow() { gl.open(Size, Size, why); }
    bool ok() const { return gl.isOpen(); }
    const std::string& reason() const { return why; }

private:
    OffscreenGL gl;
    std::string why;
};

// The camera's projection: 75 degrees, near 128, far 102400.
mat4 projection() {
    float f = 1.0f / std::tan(75.0f * PI / 360.0f);
    mat4 m = identity();
    float n = 128.0f, fa = 102400.0f;
    m[0] = f;
    m[5] = f;
    m[10] = (n + fa) / (n - fa);
    m[11] = -1;
    m[14] = 2 * fa * n / (n - fa);
    m[15] = 0;
    return m;
}

void drawRoom(const Room& room) {
    glBegin(GL_TRIANGLES);
    auto corner = [&](uint16_t i) {
        const RoomVertex& v = room.vertices[i];
        glVertex3f(float(v.x + room.info.x), float(v.y), float(v.z + room.info.z));
    };
    for (const auto& q : room.quads) {
        for (int k : {0, 1, 2, 0, 2, 3}) corner(q.vertices[k]);  // as the renderer splits a quad
    }
    for (const auto& t : room.triangles)
        for (int k = 0; k < 3; ++k) corner(t.vertices[k]);
    glEnd();
}

// The share of pixels covered when drawing the rooms from eye toward target.
double coverage(const LevelData& l, vec3 eye, vec3 target, GLenum culled) {
    glViewport(0, 0, Size, Size);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glCullFace(culled);
    glEnable(GL_CULL_FACE);
    glMatrixMode(GL_PROJECTION);
    mat4 p = projection();
    glLoadMatrixf(&p[0]);
    glMatrixMode(GL_MODELVIEW);
    mat4 view = inverse(lookAt(eye, target, {0, -1, 0}));
    glLoadMatrixf(&view[0]);
    glColor3f(1, 1, 1);
    for (const auto& room : l.rooms) drawRoom(room);
    glFinish();
    std::vector<uint8_t> pixels(Size * Size * 4);
    glReadPixels(0, 0, Size, Size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int lit = 0;
    for (int i = 0; i < Size * Size; ++i) lit += pixels[static_cast<size_t>(4 * i)] > 128;
    return double(lit) / (Size * Size);
}

TEST(RoomWindingOnGl, RoomsAreSeenFromInsideAndClosed) {
    GlWindow gl;
    if (!gl.ok()) GTEST_SKIP() << "no GL context: " << gl.reason();

    LevelBuilder kit;
    kit.addObjectTexture(cellTexture(0, 0));
    RoomGrid hall = boxGrid(0, 0, 5, 5, 0, -10);
    hall.at(2, 2).floor = -2;           // a block
    hall.at(1, 3).ceiling = -7;         // a lowered ceiling
    hall.at(3, 1).floorSlope = {3, 0};  // a ramp down to the block's side
    int32_t a = kit.addRoom(hall);
    int32_t b = kit.addRoom(boxGrid(3072, 0, 4, 5, 1, -6));  // beyond a's +x side
    int32_t c = kit.addRoom(boxGrid(0, 0, 5, 5, -10, -18));  // above a
    ASSERT_EQ(kit.connect(a, b), 2);
    ASSERT_EQ(kit.connect(c, a), 2);
    LevelData l;
    ASSERT_TRUE(reload(kit.build(), l));

    LevelBuilder plain;
    plain.addObjectTexture(cellTexture(0, 0));
    plain.addRoom(boxGrid(0, 0, 5, 5, 0, -10));
    LevelData box;
    ASSERT_TRUE(reload(plain.build(), box));

    vec3 eye{1800, -1400, 1800};
    const vec3 targets[] = {{4000, -1000, 2600}, {0, -1400, 1800}, {1800, -1400, 4000},
                            {1800, -1400, 0},    {2000, 0, 2100},  {2000, -5000, 2100}};
    for (const vec3& t : targets) {
        SCOPED_TRACE(testing::Message() << "looking at " << t.x << "," << t.y << "," << t.z);
        EXPECT_GT(coverage(l, eye, t, GL_FRONT), 0.995);  // no face culled, no gap
        EXPECT_GT(coverage(box, eye, t, GL_FRONT), 0.995);
        EXPECT_EQ(coverage(box, eye, t, GL_BACK), 0.0);  // every face turns its back outward
    }
}

}  // namespace
