#include <gtest/gtest.h>

#include "entity/world.h"
#include "objects/effect.h"
#include "render/draw.h"
#include "tests/kit_fixture.h"
#include "tests/render/fixtures.h"

namespace {

void expectVec4(vec4 v, float x, float y, float z, float w) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
    EXPECT_FLOAT_EQ(v.w, w);
}

TEST(DrawState, RoomProgramAndTint) {
    World w;
    Room dry, wet;
    wet.flags = RoomFlagWater;
    EXPECT_EQ(selectRoomProgram(w, wet, 0.5f), w.shaders.causticsProgram.get());
    expectVec4(drawColor, 0.3f, 0.45f, 0.45f, 1.0f);
    EXPECT_EQ(selectRoomProgram(w, dry, 0.25f), w.shaders.defaultProgram.get());
    expectVec4(drawColor, 0.25f, 0.25f, 0.25f, 1.0f);
}

TEST(DrawState, NearestLightOfTheRoom) {
    LevelData l = baseLevel();
    Room& r = l.rooms[0];
    r.ambient = 8191 / 4;
    setLighting(l, {0, 0, 0}, 0);  // no lights
    expectVec4(lightColor, 0, 0, 0, 1);
    EXPECT_EQ(lightPosition, (vec3{0, 0, 0}));
    EXPECT_FLOAT_EQ(ambientColor.x, 1.0f - float(8191 / 4) / 8191.0f);

    r.lights = {{100, 0, 0, 8191, 3000}, {-100, 0, 0, 4096, 2000}, {0, 0, 500, 0, 10}};
    setLighting(l, {0, 0, 0}, 0);  // the first two are equally near: the first wins
    EXPECT_EQ(lightPosition, (vec3{100, 0, 0}));
    expectVec4(lightColor, 1.0f, 1.0f, 1.0f, 9000000.0f);
    setLighting(l, {-90, 0, 10}, 0);
    EXPECT_EQ(lightPosition, (vec3{-100, 0, 0}));
    expectVec4(lightColor, 4096 / 8191.0f, 4096 / 8191.0f, 4096 / 8191.0f, 4000000.0f);
    setLighting(l, {0, 0, 400}, 0);
    EXPECT_EQ(lightPosition, (vec3{0, 0, 500}));
}

// A pop from an empty stack keeps the matrix; a push beyond 20 is dropped,
// so the 21st pop finds the 20th matrix pushed.
TEST(DrawState, JointStackBounds) {
    JointStack s;
    mat4 m = identity();
    m.translate({1, 2, 3});
    s.pop(m);
    EXPECT_EQ(m[12], 1.0f);
    for (int i = 0; i < 25; ++i) {
        mat4 e = identity();
        e.translate({float(i), 0, 0});
        s.push(e);
    }
    EXPECT_EQ(s.size(), JointStack::Capacity);
    s.pop(m);
    EXPECT_EQ(m[12], 19.0f);
    // Flags 3 on a mesh tree entry pop and then push: the parent is reused
    // and stays on the stack.
    s.pop(m);
    s.push(m);
    EXPECT_EQ(m[12], 18.0f);
    EXPECT_EQ(s.size(), 19);
}

TEST(DrawState, JointRotationBlend) {
    const vec3 a{0.3f, 1.2f, -0.4f}, b{0.0f, PI / 2, 0.0f};
    mat4 euler = identity();
    euler.rotateY(a.y);
    euler.rotateX(a.x);
    euler.rotateZ(a.z);
    mat4 q = quatToMatrix(interpolateJointRotation(a, b, 0.0f));
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(q[i], euler[i], 1e-5f) << i;
    // Halfway between no turn and a quarter turn about y is an eighth turn.
    mat4 half = quatToMatrix(interpolateJointRotation({0, 0, 0}, b, 0.5f));
    mat4 eighth = identity();
    eighth.rotateY(PI / 4);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(half[i], eighth[i], 1e-5f) << i;
    Quat u = interpolateJointRotation(a, b, 0.37f);
    EXPECT_NEAR(u.x * u.x + u.y * u.y + u.z * u.z + u.w * u.w, 1.0f, 1e-6f);
}

// Sequences of items without an actor cycle at 10 sprites a second; an
// effect shows its own frame, kept inside the sequence.
TEST(DrawState, SpriteFrame) {
    LevelData l = baseLevel();
    l.spriteTextures.resize(4);
    l.spriteSequences = {{300, 4, 0}};
    auto w = loadLogicWorld(l);
    ASSERT_TRUE(w);
    Item plain;
    plain.type = 300;
    const struct {
        float time;
        int frame;
    } clock[] = {{0.0f, 0}, {1.25f, 0}, {1.35f, 1}, {0.39f, 3}};
    for (const auto& c : clock) {
        w->worldTime = c.time;
        EXPECT_EQ(spriteFrameFor(*w, plain, 4), c.frame) << c.time;
    }
    int32_t index = spawnEffect(w.get(), 300, 0, 0, 0, 0, 2);
    ASSERT_GE(index, 0);
    Item& effect = w->level.items[static_cast<size_t>(index)];
    ASSERT_NE(effect.actor, nullptr);
    w->worldTime = 0.0f;
    EXPECT_EQ(spriteFrameFor(*w, effect, 4), 2);
    static_cast<EffectActor*>(effect.actor)->spriteFrame = 9;
    EXPECT_EQ(spriteFrameFor(*w, effect, 4), 1);
}

}  // namespace
