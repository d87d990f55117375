#include <gtest/gtest.h>

#include <cstring>

#include "tests/render/fixtures.h"
#include "tests/render/gl_context.h"
#include "tests/render/scene.h"

namespace {

SpriteTexture band(uint8_t v) {
    SpriteTexture t;
    t.tile = 0;
    t.u = 0;
    t.v = v;
    t.width = 63 * 256;
    t.height = 63 * 256;
    t.left = -256;
    t.right = 256;
    t.top = -256;
    t.bottom = 256;
    return t;
}

// A sprite item without an actor, seen level from the side with the
// camera's own up (-y): it faces the eye, and its sequence steps at ten
// sprites a second.
TEST(DrawSprite, SpriteItemFacesTheEyeAndCycles) {
    LevelData l = baseLevel();
    const uint8_t bands[4] = {1, 2, 5, 4};  // red, green, grey, white rows of 64
    for (int b = 0; b < 4; ++b) std::memset(&l.tiles[static_cast<size_t>(b) * 64 * 256], bands[b], 64 * 256);
    l.rooms[0] = emptyRoom(0, 0, 4, 4, 0, 4096);
    addFloor(l.rooms[0], 0, 0);
    l.spriteTextures = {band(192), band(64)};
    l.spriteSequences = {{300, 2, 0}};
    Item item;
    item.type = 300;
    item.room = 0;
    item.x = 2048;
    item.y = -512;
    item.z = 2048;
    item.intensity = -1;
    l.items = {item};
    l.itemCount = 1;
    auto w = gpuWorld(l);
    ASSERT_TRUE(w);
    const vec3 eye{2048, -512, 500}, target{2048, -512, 2048}, up{0, -1, 0};
    w->worldTime = 0.0f;
    Picture first = drawView(*w, eye, target, up, 0);
    w->worldTime = 0.15f;
    Picture second = drawView(*w, eye, target, up, 0);
    keep(first, "sprite_first");
    Rgb a = average(first, TestWidth / 2, TestHeight / 2);
    Rgb b = average(second, TestWidth / 2, TestHeight / 2);
    EXPECT_GT(a.r, 200);
    EXPECT_GT(a.g, 200);
    EXPECT_GT(a.b, 200);
    EXPECT_LT(b.r, 20);
    EXPECT_GT(b.g, 200);
    // Beside the sprite the view shows the floor below and nothing above.
    EXPECT_GT(average(first, TestWidth / 2, TestHeight - 5).r, 150);
    EXPECT_LT(average(first, TestWidth / 2, 5).r, 5);
}

}  // namespace
