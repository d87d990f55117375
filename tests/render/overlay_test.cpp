// The overlay on real GL: boxes blended over what is drawn, text as its
// font's pixels, both GLSL forms, and the scene drawn after it exactly as
// without it (the overlay keeps to its own GL objects).
#include <gtest/gtest.h>

#include "app/draw_frame.h"
#include "render/font.h"
#include "render/gl.h"
#include "render/overlay.h"
#include "tests/render/fixtures.h"
#include "tests/render/gl_context.h"
#include "tests/render/scene.h"

namespace {

// Fills the picture with one opaque colour, so the expected pixels follow from the overlay's own
// colours.
void clearTo(float r, float g, float b) {
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The picture's pixel at (x, y) counted from the top left, as the overlay counts.
Rgb at(const Picture& p, int32_t x, int32_t y) { return average(p, x, y, 0); }

// An opaque and a half-transparent box go through one draw call.
TEST(Overlay, BoxesBlendOverThePicture) {
    ASSERT_TRUE(ensureGLContext());
    std::string why;
    auto renderer = OverlayRenderer::build(ShaderLanguageGlsl120, why);
    ASSERT_TRUE(renderer) << why;
    clearTo(0.0f, 0.0f, 1.0f);
    Overlay overlay;
    overlay.box({10, 20, 30, 10}, {1.0f, 0.0f, 0.0f, 1.0f});
    // White at half alpha over blue: red becomes 0.5 * 1 + 0.5 * 0, about 128 of 255, and blue
    // stays full. The tolerances below leave room for rounding.
    overlay.box({100, 50, 20, 20}, {1.0f, 1.0f, 1.0f, 0.5f});
    renderer->draw(overlay, TestWidth, TestHeight);
    Picture p = readPicture(TestWidth, TestHeight);
    keep(p, "overlay-boxes");
    // The box is 30 wide and 10 high from (10, 20), so (39, 29) is its last pixel, and (40, 20)
    // and (10, 30) lie just past its right and bottom edges.
    EXPECT_EQ(at(p, 10, 20).r, 255);
    EXPECT_EQ(at(p, 39, 29).r, 255);
    EXPECT_EQ(at(p, 39, 29).b, 0);
    EXPECT_EQ(at(p, 40, 20).r, 0) << "the box ends where it says";
    EXPECT_EQ(at(p, 10, 30).b, 255);
    Rgb half = at(p, 110, 60);
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_NEAR(half.b, 255, 1);
}

TEST(Overlay, TextShowsTheFontsPixelsAtItsScale) {
    ASSERT_TRUE(ensureGLContext());
    for (ShaderLanguage language : {ShaderLanguageGlsl120, ShaderLanguageGlslEs100}) {
        // Skips this pass only, so the desktop form is still checked where GLSL ES does not
        // compile.
        if (language == ShaderLanguageGlslEs100 && !glslEsCompiles()) continue;
        SCOPED_TRACE(language);
        std::string why;
        auto renderer = OverlayRenderer::build(language, why);
        ASSERT_TRUE(renderer) << why;
        clearTo(0, 0, 0);
        Overlay overlay;
        constexpr int32_t Scale = 3, X = 7, Y = 5;
        overlay.text(X, Y, Scale, {1, 1, 1, 1}, "Kj");
        renderer->draw(overlay, TestWidth, TestHeight);
        Picture p = readPicture(TestWidth, TestHeight);
        keep(p, "overlay-text");
        for (int32_t glyph = 0; glyph < 2; ++glyph) {
            const uint8_t* rows = fontGlyph("Kj"[glyph]);
            for (int32_t row = 0; row < FontGlyphHeight; ++row)
                for (int32_t column = 0; column < FontCellWidth; ++column) {
                    // Bit 4 of a row is its leftmost column, so the mask moves right as column
                    // grows. Columns past the glyph's width are the gap in the cell and must stay
                    // dark.
                    bool lit = column < FontGlyphWidth && (rows[row] & (16 >> column));
                    // The extra 1 samples the middle of each 3 x 3 block: the first font pixel
                    // covers x 7 to 9 and is read at 8.
                    int32_t x = X + (glyph * FontCellWidth + column) * Scale + 1;
                    int32_t y = Y + row * Scale + 1;
                    ASSERT_EQ(at(p, x, y).g, lit ? 255 : 0)
                        << "glyph " << glyph << " row " << row << " column " << column;
                }
        }
        // The gap column after the last glyph is not part of the width.
        EXPECT_EQ(Overlay::textWidth("Kj", Scale), (2 * FontCellWidth - 1) * Scale);
    }
}

// Draws the same frame before and after an overlay and compares every byte, so GL state the
// overlay left changed shows up if it alters the scene.
TEST(Overlay, TheSceneAfterItIsDrawnAsWithoutIt) {
    ASSERT_TRUE(ensureGLContext());
    LevelData l = baseLevel();
    l.rooms[0] = emptyRoom(0, 0, 4, 8, 0, 2048);
    addFloor(l.rooms[0], 0, 0);
    auto w = gpuWorld(l);
    ASSERT_TRUE(w);
    drawFrame(w.get(), TestWidth, TestHeight);
    Picture plain = readPicture(TestWidth, TestHeight);

    std::string why;
    auto renderer = OverlayRenderer::build(ShaderLanguageGlsl120, why);
    ASSERT_TRUE(renderer) << why;
    Overlay overlay;
    overlay.box({0, 0, TestWidth, TestHeight}, {0, 0, 0, 0.5f});
    overlay.text(4, 4, 2, {1, 1, 0, 1}, "Paused");
    drawFrame(w.get(), TestWidth, TestHeight);
    renderer->draw(overlay, TestWidth, TestHeight);
    Picture over = readPicture(TestWidth, TestHeight);
    // Without this check an overlay that drew nothing would pass the test.
    EXPECT_NE(over.rgba, plain.rgba);
    drawFrame(w.get(), TestWidth, TestHeight);
    EXPECT_EQ(readPicture(TestWidth, TestHeight).rgba, plain.rgba);
}

// Layout only, so no GL context is needed. The panel's corner is half the space left over: (1280 -
// 200) / 2 = 540 and (720 - 100) / 2 = 310.
TEST(Overlay, LaysOutPanelsAndScalesWithTheWindow) {
    OverlayRect panel = Overlay::centredPanel(200, 100, 1280, 720);
    EXPECT_EQ(panel.x, 540);
    EXPECT_EQ(panel.y, 310);
    // The last case has the width of the second but less height and a smaller scale, so height
    // limits it too; the two largest windows share scale 4.
    struct Case {
        int32_t width, height, scale;
    } cases[] = {{320, 200, 1},   {1280, 720, 2},  {1920, 1080, 3},
                 {3840, 2160, 4}, {7680, 4320, 4}, {1280, 300, 1}};
    for (const Case& c : cases) EXPECT_EQ(Overlay::scaleFor(c.width, c.height), c.scale) << c.width;
    Overlay o;
    o.text(0, 0, 1, {1, 1, 1, 1}, "a b");
    EXPECT_EQ(o.quads().size(), 2u) << "spaces draw nothing";
    // The same overlay is used again, so its quads add up: two from before and one for each of
    // these two bytes.
    o.text(0, 0, 1, {1, 1, 1, 1}, "\x7f\xe9");
    EXPECT_EQ(o.quads().size(), 4u) << "characters outside the font draw as '?'";
}

}  // namespace
