// F12 on the game drawn into the headless backend's offscreen GL: each press
// writes the next picture as kestrune-NNNN.png into the player's pictures
// folder, made when first needed, under the first number not taken, and says
// so in one line; nothing is written beside the level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/menu.h"
#include "app/menu_view.h"
#include "app/window_messages.h"
#include "core/frame_state.h"
#include "platform/headless/headless.h"
#include "render/screenshot.h"
#include "tests/app/recording_platform.h"
#include "tests/small_level.h"
#include "tests/stb_image.h"
#include "tests/test_main.h"
#include "tests/user_home.h"

namespace {

std::vector<std::string> reported;

void keepLine(const std::string& line) { reported.push_back(line); }

// The small level's game on an offscreen GL of this size, without music.
bool startOffscreenGame(OffscreenGL& gl, int32_t width, int32_t height, const std::string& levelPath) {
    std::string message;
    if (!gl.open(width, height, message) || !writeSmallLevel(levelPath)) {
        ADD_FAILURE() << message;
        return false;
    }
    windowWidth = width;
    windowHeight = height;
    GameServices services;
    services.glLookup = platformGLLookup;
    services.report = keepLine;
    GameOptions options;
    options.levelPath = levelPath;
    options.musicPath = "";  // no music asked for, so what the game does is all it reports
    if (startGame(services, options, message)) return true;
    ADD_FAILURE() << message;
    return false;
}

void pressF12(WindowPlatform& platform) {
    handleWindowMessage(WindowMessage{WmKeyDown, 0x7B, 0}, platform);
    handleWindowMessage(WindowMessage{WmKeyUp, 0x7B, 0}, platform);
}

TEST(ScreenshotKey, WritesTheNextFreeNumberIntoThePicturesFolder) {
    namespace fs = std::filesystem;
    fs::create_directories("levels");
    fs::path pictures = fs::path(useScratchHome("home")) / "Pictures" / "Kestrune";
    fs::create_directories(pictures);
    std::ofstream(pictures / "kestrune-0001.png") << "taken";

    OffscreenGL gl;
    ASSERT_TRUE(startOffscreenGame(gl, 96, 64, "levels/LEVEL2_DEMO.PHD"));
    RecordingPlatform platform;

    drawGamePicture();  // nothing asked for: nothing written
    EXPECT_TRUE(reported.empty());
    pressF12(platform);
    drawGamePicture();
    Picture drawn = readPicture(96, 64);
    pressF12(platform);
    drawGamePicture();
    drawGamePicture();
    stopGame();

    std::string first = (pictures / "kestrune-0000.png").string();
    std::string second = (pictures / "kestrune-0002.png").string();
    EXPECT_EQ(reported,
              (std::vector<std::string>{"Kestrune: screenshot " + first, "Kestrune: screenshot " + second}));
    EXPECT_FALSE(fs::exists(pictures / "kestrune-0003.png"));
    EXPECT_FALSE(fs::exists("levels/kestrune-0000.png"));
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(first.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 96);
    EXPECT_EQ(height, 64);
    // The picture as drawn, opaque.
    for (size_t i = 0; i < drawn.rgba.size(); i += 4) {
        ASSERT_EQ(pixels[i], drawn.rgba[i]) << i;
        ASSERT_EQ(pixels[i + 2], drawn.rgba[i + 2]) << i;
        ASSERT_EQ(pixels[i + 3], 255) << i;
    }
    stbi_image_free(pixels);
}

TEST(ScreenshotKey, MakesThePicturesFolderOrSaysWhyItCannot) {
    namespace fs = std::filesystem;
    OffscreenGL gl;
    ASSERT_TRUE(startOffscreenGame(gl, 32, 32, "LEVEL2_DEMO.PHD"));
    RecordingPlatform platform;
    reported.clear();

    fs::path fresh = fs::path(useScratchHome("fresh")) / "Pictures" / "Kestrune";
    pressF12(platform);
    drawGamePicture();
    EXPECT_TRUE(fs::exists(fresh / "kestrune-0000.png"));

    // A file where the pictures folder would go.
    fs::path blocked = useScratchHome("blocked");
    std::ofstream(blocked / "Pictures") << "not a folder";
    pressF12(platform);
    drawGamePicture();
    stopGame();
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0], "Kestrune: screenshot " + (fresh / "kestrune-0000.png").string());
    EXPECT_EQ(reported[1].rfind("Kestrune: no screenshot: cannot make the folder " +
                                    (blocked / "Pictures" / "Kestrune").string() + ": ",
                                0),
              0u)
        << reported[1];
}

// The menu as the player sees it: the frozen picture dimmed, the panel over
// it, the chosen row marked; F12 in the menu keeps the menu in the picture.
TEST(PauseMenuPicture, IsDrawnOverTheFrozenPicture) {
    useScratchHome("menu-home");
    OffscreenGL gl;
    constexpr int32_t Width = 640, Height = 360;
    ASSERT_TRUE(startOffscreenGame(gl, Width, Height, "LEVEL2_DEMO.PHD"));
    resetMenu();
    RecordingPlatform platform;
    drawGamePicture();
    Picture frozen = readPicture(Width, Height);
    handleWindowMessage(WindowMessage{WmKeyDown, 0x1B, 0}, platform);
    handleWindowMessage(WindowMessage{WmKeyUp, 0x1B, 0}, platform);
    ASSERT_TRUE(menuOpen());
    pressF12(platform);
    drawGamePicture();
    Picture menu = readPicture(Width, Height);
    writePng(menu, (testProgramFolder() / "pause-menu.png").string());
    MenuLayout layout = layoutMenu(menuView(), Width, Height);
    auto pixel = [](const Picture& p, int32_t x, int32_t y) {
        return &p.rgba[static_cast<size_t>((y * p.width + x) * 4)];
    };
    // Outside the panel: the frozen picture, darker.
    int32_t outsideX = static_cast<int32_t>(layout.panel.x) / 2, outsideY = Height / 2;
    for (int32_t c = 0; c < 3; ++c)
        EXPECT_LE(pixel(menu, outsideX, outsideY)[c], pixel(frozen, outsideX, outsideY)[c]) << c;
    // Inside it, the panel's dark grey behind rows of light text.
    const OverlayRect& resume = layout.rows[0];
    int32_t lit = 0;
    for (int32_t y = static_cast<int32_t>(resume.y); y < static_cast<int32_t>(resume.y + resume.height); ++y)
        for (int32_t x = static_cast<int32_t>(resume.x); x < static_cast<int32_t>(resume.x + resume.width);
             ++x)
            lit += pixel(menu, x, y)[0] > 200;
    EXPECT_GT(lit, 20) << "the chosen row's text";
    EXPECT_TRUE(menuOpen());
    resetMenu();
    stopGame();
    // The screenshot holds the menu.
    ASSERT_FALSE(reported.empty());
    std::string shot = reported.back().substr(std::string("Kestrune: screenshot ").size());
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << shot;
    EXPECT_EQ(pixels[(outsideY * Width + outsideX) * 4], pixel(menu, outsideX, outsideY)[0]);
    stbi_image_free(pixels);
}

}  // namespace
