#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "render/draw.h"
#include "tests/render/fixtures.h"
#include "tests/render/gl_context.h"
#include "tests/render/model_fixture.h"
#include "tests/render/scene.h"

namespace {

const vec3 Eye{2048, -2500, 2048}, Centre{2048, 0, 2048}, Down{0, 0, 1};

bool isWhite(const uint8_t* t) { return t[0] > 200 && t[1] > 200 && t[2] > 200; }

// The centre of the white pixels, and how many there are.
struct Blob {
    float x = 0, y = 0;
    int count = 0;
};

Blob whiteBlob(const Picture& p) {
    Blob b;
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x)
            if (isWhite(p.at(x, y))) b.x += x, b.y += y, ++b.count;
    if (b.count) b.x /= b.count, b.y /= b.count;
    return b;
}

// An item without an actor plays its model's animation from the clock: the
// square sits at key frame 0's offset at time 0 and 2000 units away once the
// clock reaches key frame 1.
TEST(DrawModel, AnimatedModelMovesBetweenKeyFrames) {
    auto w = gpuWorld(modelLevel(ModelLevel{}));
    ASSERT_TRUE(w);
    ASSERT_EQ(w->level.items[0].actor, nullptr);
    w->worldTime = 0.0f;
    Picture first = drawView(*w, Eye, Centre, Down, 0);
    w->worldTime = 0.05f;  // 1.5 frames: halfway between key frames 1 and 2
    Picture second = drawView(*w, Eye, Centre, Down, 0);
    keep(first, "model_first");
    keep(second, "model_second");
    Blob a = whiteBlob(first), b = whiteBlob(second);
    ASSERT_GT(a.count, 50);
    ASSERT_GT(b.count, 50);
    EXPECT_NEAR(a.x, TestWidth / 2.0f, 3);
    EXPECT_NEAR(a.y, TestHeight / 2.0f, 3);
    // 2000 units at about 2200 from the eye is more than a third of the width.
    float moved = std::abs(b.x - a.x) + std::abs(b.y - a.y);
    EXPECT_GT(moved, TestWidth / 3.0f);
}

// A hidden item, or one whose room was not drawn, is not drawn.
TEST(DrawModel, HiddenItemIsNotDrawn) {
    auto w = gpuWorld(modelLevel(ModelLevel{}));
    ASSERT_TRUE(w);
    w->level.items[0].flags |= ItemFlagHidden;
    EXPECT_EQ(whiteBlob(drawView(*w, Eye, Centre, Down, 0)).count, 0);
    w->level.items[0].flags = 0;
    EXPECT_GT(whiteBlob(drawView(*w, Eye, Centre, Down, 0)).count, 50);
}

// A creature (type 6) casts a blob shadow on the floor under it; an object
// of another type does not. The square is moved aside so it does not hide
// the shadow.
TEST(DrawModel, ShadowDarkensTheFloorUnderACreature) {
    ModelLevel shape;
    shape.meshShiftX = 1500;
    shape.keyOffsetsX[1] = shape.keyOffsetsX[2] = 0;
    Rgb under[2];
    for (int i = 0; i < 2; ++i) {
        shape.type = i == 0 ? 1 : 6;
        auto w = gpuWorld(modelLevel(shape));
        ASSERT_TRUE(w);
        Picture p = drawView(*w, Eye, Centre, Down, 0);
        keep(p, i == 0 ? "shadow_none" : "shadow");
        under[i] = average(p, TestWidth / 2, TestHeight / 2);
        EXPECT_GT(whiteBlob(p).count, 50);
        // Away from the disc the floor keeps its colour.
        EXPECT_GT(average(p, 40, TestHeight / 2).r, 200);
    }
    EXPECT_GT(under[0].r, 200);
    EXPECT_LT(under[1].r, under[0].r * 0.6f);
    EXPECT_GT(under[1].r, under[0].r * 0.35f);
}

}  // namespace

namespace {

// An animation of a single key frame always blends toward the key frame of
// the animation it leads to, the one its next-frame field names.
TEST(DrawModel, SingleKeyFrameBlendsIntoTheNextAnimation) {
    LevelData l = modelLevel(ModelLevel{});
    l.frameData.clear();
    for (int16_t x : {0, 4000, 0, 0}) {  // animation 0: one key; animation 1: three
        const int16_t frame[12] = {-400, 400, -400, 400, -400, 400, x, 0, 0, 0, 0, 0};
        for (int16_t w : frame) l.frameData.push_back(static_cast<uint16_t>(w));
    }
    Animation& single = l.animations[0];
    single.lastFrame = 0;
    single.nextAnimation = 1;
    single.nextFrame = 10;
    Animation next;
    next.frameOffset = 24;
    next.frameRate = 1;
    next.firstFrame = 10;
    next.lastFrame = 12;
    next.nextAnimation = 1;
    next.nextFrame = 10;
    l.animations.push_back(next);
    auto w = gpuWorld(l);
    ASSERT_TRUE(w);
    Blob at[3];
    const float blend[3] = {0.0f, 0.25f, 0.5f};
    for (int i = 0; i < 3; ++i) {
        w->worldTime = blend[i] / 30.0f;
        at[i] = whiteBlob(drawView(*w, Eye, Centre, Down, 0));
        ASSERT_GT(at[i].count, 50) << i;
    }
    auto moved = [&](int i) { return std::abs(at[i].x - at[0].x) + std::abs(at[i].y - at[0].y); };
    EXPECT_GT(moved(2), TestWidth / 3.0f);  // 2000 units: halfway to the next animation's key
    EXPECT_NEAR(moved(1) * 2.0f, moved(2), 3.0f);
}

}  // namespace

namespace {

// Two meshes joined by a mesh tree entry 1000 units along x. Turning the
// first joint a quarter turn about y swings the second mesh round with it.
TEST(DrawModel, JointTreeCarriesChildMeshes) {
    Blob blob[2];
    for (int turned = 0; turned < 2; ++turned) {
        LevelData l = modelLevel(ModelLevel{});
        // The child is a copy of the square: a slot of offset 0 past the
        // first counts as empty.
        l.meshOffsets.push_back(appendMesh(l.meshData, whiteSquare()));
        l.models[0].meshCount = 2;
        l.models[0].meshTree = 0;
        l.meshTree = {0, 1000, 0, 0};
        l.frameData.clear();
        // Joint 0's rotation word pair: angle y = 256 of 1024 in bits 10..19.
        const uint16_t yaw = turned ? 4 : 0;
        for (int key = 0; key < 3; ++key) {
            const int16_t frame[14] = {
                -2000, 2000, -400, 400, -2000, 2000, 0, 0, 0, 0, 0, static_cast<int16_t>(yaw), 0, 0};
            for (int16_t w : frame) l.frameData.push_back(static_cast<uint16_t>(w));
        }
        auto w = gpuWorld(l);
        ASSERT_TRUE(w);
        Picture p = drawView(*w, Eye, Centre, Down, 0);
        keep(p, turned ? "joints_turned" : "joints");
        blob[turned] = whiteBlob(p);
        ASSERT_GT(blob[turned].count, 100);
    }
    // The centre of both squares lies halfway to the child: along one screen
    // axis before the turn, along the other after it, at the same distance.
    float dx0 = blob[0].x - TestWidth / 2.0f, dy0 = blob[0].y - TestHeight / 2.0f;
    float dx1 = blob[1].x - TestWidth / 2.0f, dy1 = blob[1].y - TestHeight / 2.0f;
    EXPECT_GT(std::abs(dx0), 10.0f);
    EXPECT_LT(std::abs(dy0), 2.0f);
    EXPECT_LT(std::abs(dx1), 2.0f);
    EXPECT_NEAR(std::abs(dy1), std::abs(dx0), 2.0f);
}

}  // namespace

namespace {

// A mesh with normals takes the room's nearest light: full where its normal
// faces the light, none where it faces away or the room has no light, and
// the room's ambient level on top; a surface turned from the eye stays dark.
TEST(DrawModel, MeshWithNormalsIsLitByTheNearestLight) {
    const struct {
        const char* name;
        int16_t normalY;  // -16384: up, towards the light above
        bool light;
        uint16_t ambient;  // 8191: none
        float low, high;   // the square's red channel
    } cases[] = {
        {"facing the light", -16384, true, 8191, 215, 252},
        {"facing away", 16384, true, 8191, 0, 8},
        {"no light", -16384, false, 8191, 0, 8},
        {"ambient only", -16384, false, 0, 215, 252},
        {"ambient, turned from the eye", 16384, false, 0, 0, 8},  // the backlight term
    };
    for (const auto& c : cases) {
        LevelData l = modelLevel(ModelLevel{});
        l.meshData.clear();
        MeshDesc square = whiteSquare();
        square.normals.assign(4, MeshPoint{0, c.normalY, 0});
        l.meshOffsets = {appendMesh(l.meshData, square)};
        l.rooms[0].ambient = c.ambient;
        if (c.light) l.rooms[0].lights = {{2048, -2000, 2048, 8191, 8192}};
        auto w = gpuWorld(l);
        ASSERT_TRUE(w);
        Picture p = drawView(*w, Eye, Centre, Down, 0);
        Rgb centre = average(p, TestWidth / 2, TestHeight / 2);
        EXPECT_GE(centre.r, c.low) << c.name;
        EXPECT_LE(centre.r, c.high) << c.name;
        EXPECT_NEAR(centre.g, centre.r, 2) << c.name;  // a white square: no red floor showing
    }
}

}  // namespace

namespace {

// The web build's shader form (GLSL ES 1.00) draws what the desktop form
// draws: a lit mesh with normals over a room without them, pixel for pixel.
TEST(DrawModel, BothShaderLanguagesDrawAlike) {
    ASSERT_TRUE(ensureGLContext());
    if (!glslEsCompiles()) GTEST_SKIP() << "this GL compiles no GLSL ES";
    LevelData l = modelLevel(ModelLevel{});
    l.meshData.clear();
    MeshDesc square = whiteSquare();
    square.normals.assign(4, MeshPoint{0, -11585, -11585});
    l.meshOffsets = {appendMesh(l.meshData, square)};
    l.rooms[0].ambient = 4000;
    l.rooms[0].lights = {{2600, -1800, 1500, 2000, 6000}};
    Picture pictures[2];
    for (ShaderLanguage language : {ShaderLanguageGlsl120, ShaderLanguageGlslEs100}) {
        auto w = gpuWorld(l, language);
        ASSERT_TRUE(w);
        pictures[language] = drawView(*w, {1700, -2400, 2600}, Centre, Down, 0);
    }
    int differing = 0, largest = 0;
    for (size_t i = 0; i < pictures[0].rgba.size(); ++i) {
        int d = std::abs(pictures[0].rgba[i] - pictures[1].rgba[i]);
        differing += d > 0;
        largest = std::max(largest, d);
    }
    EXPECT_LE(largest, 1) << differing << " channel values differ";
    EXPECT_GT(average(pictures[0], TestWidth / 2, TestHeight / 2).r, 20);  // the square is lit
}

}  // namespace
