#include <gtest/gtest.h>

#include <cstdio>

#include "render/gl_functions.h"
#include "render/screenshot.h"
#include "tests/render/gl_context.h"

#include "tests/stb_image.h"

namespace {

// The top-left quarter red, the rest blue: the picture comes back top row
// first, and the PNG holds exactly those pixels.
TEST(Screenshot, BackBufferToPng) {
    ASSERT_TRUE(ensureGLContext());
    glViewport(0, 0, TestWidth, TestHeight);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, TestHeight / 2, TestWidth / 2, TestHeight / 2);  // GL counts rows from the bottom
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    Picture p = readPicture(TestWidth, TestHeight);
    ASSERT_EQ(p.rgba.size(), static_cast<size_t>(TestWidth * TestHeight * 4));
    EXPECT_EQ(p.at(0, 0)[0], 255);
    EXPECT_EQ(p.at(0, 0)[2], 0);
    EXPECT_EQ(p.at(TestWidth - 1, TestHeight - 1)[2], 255);
    EXPECT_EQ(p.at(TestWidth / 2 - 1, TestHeight / 2 - 1)[0], 255);
    EXPECT_EQ(p.at(TestWidth / 2, TestHeight / 2 - 1)[0], 0);

    const std::string path = "screenshot_test.png";
    ASSERT_TRUE(writePng(p, path));
    int w = 0, h = 0, n = 0;
    unsigned char* back = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(w, TestWidth);
    EXPECT_EQ(h, TestHeight);
    EXPECT_EQ(std::vector<uint8_t>(back, back + p.rgba.size()), p.rgba);
    stbi_image_free(back);
    std::remove(path.c_str());

    EXPECT_FALSE(writePng(p, "no-such-folder/shot.png"));
#ifndef _WIN32
    // Opens, but every write fails: this used to report success.
    EXPECT_FALSE(writePng(p, "/dev/full"));
#endif
    EXPECT_FALSE(writePng(Picture{}, "empty.png"));
}

}  // namespace
