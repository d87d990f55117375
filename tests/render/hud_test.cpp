// The player's state on the screen, drawn by the overlay on real GL: the
// health bar filled in proportion to the health left, the key carried named
// at the right, and the end picture's panel over the dimmed scene.
#include <gtest/gtest.h>

#include "app/hud.h"
#include "render/font.h"
#include "render/gl.h"
#include "tests/render/gl_context.h"
#include "tests/render/scene.h"

namespace {

Picture drawn(const HudView& view) {
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    std::string why;
    auto renderer = OverlayRenderer::build(ShaderLanguageGlsl120, why);
    EXPECT_TRUE(renderer) << why;
    Overlay overlay;
    drawHud(overlay, view, TestWidth, TestHeight);
    if (renderer) renderer->draw(overlay, TestWidth, TestHeight);
    return readPicture(TestWidth, TestHeight);
}

// At this size the overlay's scale is 1: the bar lies under the word
// "Health", 8 in from the corner, 100 long and 5 high.
constexpr int32_t BarX = 8, BarY = 8 + FontCellHeight + 3;

TEST(Hud, TheHealthBarIsFilledByTheHealthLeft) {
    ASSERT_TRUE(ensureGLContext());
    HudView view;
    view.health = true;
    view.healthFraction = 0.25f;
    Picture p = drawn(view);
    keep(p, "hud-health");
    Rgb filled = average(p, BarX + 10, BarY + 2, 0), empty = average(p, BarX + 60, BarY + 2, 0);
    EXPECT_GT(filled.r, 180);
    EXPECT_LT(filled.b, 80);
    EXPECT_LT(empty.r, 40) << "past the health left, the bar's dark back";
    EXPECT_EQ(average(p, BarX + 110, BarY + 2, 0).b, 255) << "the bar ends at 100";
    // Hidden, nothing is drawn there.
    view.health = false;
    EXPECT_EQ(average(drawn(view), BarX + 10, BarY + 2, 0).b, 255);
}

TEST(Hud, TheEndPictureDimsTheSceneUnderItsPanel) {
    ASSERT_TRUE(ensureGLContext());
    HudView view;
    view.keys = 1;
    view.endLines = {"Level complete", "Time 1:05", "Treasures 3 of 4", "", "Press E to play again"};
    Picture p = drawn(view);
    keep(p, "hud-end");
    Rgb corner = average(p, 2, TestHeight - 3, 0), middle = average(p, TestWidth / 2, TestHeight / 2, 0);
    EXPECT_NEAR(corner.b, 115, 8) << "the scene dimmed";
    EXPECT_LT(middle.b, 60) << "the panel over it";
    // The panel's title in its colour somewhere along its first line.
    bool title = false;
    for (int32_t y = 0; y < TestHeight && !title; ++y)
        for (int32_t x = 0; x < TestWidth && !title; ++x) {
            Rgb c = average(p, x, y, 0);
            title = c.r > 200 && c.g > 170 && c.b < 140;
        }
    EXPECT_TRUE(title);
}

}  // namespace
