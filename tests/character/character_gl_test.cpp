// The character drawn on real GL: it is seen from outside, so its front shows
// the face and its back the hair.
#include <gtest/gtest.h>

#include "tests/character/character_level.h"
#include "tests/render/scene.h"

namespace {

const vec3 Up{0, -1, 0};
constexpr float HeadY = -734;  // middle of the head of the standing character

bool skin(Rgb c) { return c.r > 120 && c.r > c.g && c.g > c.b; }
bool hair(Rgb c) { return c.r < 100 && c.r > c.b; }

TEST(CharacterGL, SeenFromOutside) {
    auto w = gpuWorld(characterLevel());
    ASSERT_TRUE(w);
    const vec3 head{CharacterX, HeadY, CharacterZ};
    // The character faces +z.
    Picture front = drawView(*w, head + vec3{0, 0, 600}, head, Up, 0);
    Picture back = drawView(*w, head + vec3{0, 0, -600}, head, Up, 0);
    keep(front, "character_front");
    keep(back, "character_back");
    Rgb face = average(front, 80, 60), nape = average(back, 80, 60);
    EXPECT_TRUE(skin(face)) << face.r << " " << face.g << " " << face.b;
    EXPECT_TRUE(hair(nape)) << nape.r << " " << nape.g << " " << nape.b;
    // Below the head: the shirt, bluish green from both sides.
    Rgb chest = average(front, 80, 82);
    EXPECT_GT(chest.g, chest.r) << chest.r << " " << chest.g << " " << chest.b;
}

}  // namespace
