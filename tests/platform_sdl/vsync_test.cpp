// Vsync: the program asks for adaptive vsync and then for plain vsync, and
// where a display grants it the frame rate is bounded by the display's.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "platform/sdl/sdl_backend.h"

namespace {

std::vector<int> asked;
int granted = 0;  // the one interval the fake driver takes; 0: none

int fakeSetSwapInterval(int interval) {
    asked.push_back(interval);
    return interval == granted ? 0 : -1;
}

TEST(Vsync, AsksForAdaptiveThenPlain) {
    struct Case {
        int granted;
        std::vector<int> asked;
        int result;
    } cases[] = {
        {-1, {-1}, -1},
        {1, {-1, 1}, 1},
        {0, {-1, 1}, 0},
    };
    for (const auto& c : cases) {
        asked.clear();
        granted = c.granted;
        EXPECT_EQ(enableVsync(fakeSetSwapInterval), c.result) << c.granted;
        EXPECT_EQ(asked, c.asked) << c.granted;
    }
}

// A GL window on the given video driver, its context current.
class GLWindow {
public:
    explicit GLWindow(const char* driver) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window = SDL_CreateWindow("Kestrune", 0, 0, 320, 240, SDL_WINDOW_OPENGL);
        if (window) context = SDL_GL_CreateContext(window);
    }
    ~GLWindow() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    bool open() const { return context != nullptr; }

    // Pictures shown in one second of swapping.
    int framesInASecond() {
        Uint32 start = SDL_GetTicks();
        int frames = 0;
        while (SDL_GetTicks() - start < 1000) {
            SDL_PumpEvents();
            SDL_GL_SwapWindow(window);
            ++frames;
        }
        return frames;
    }

    int refreshRate() {
        SDL_DisplayMode mode{};
        return SDL_GetCurrentDisplayMode(0, &mode) == 0 ? mode.refresh_rate : 0;
    }

private:
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

TEST(Vsync, TheDriverHoldsTheIntervalItTook) {
    GLWindow gl("offscreen");
    ASSERT_TRUE(gl.open()) << SDL_GetError();
    int interval = enableVsync(SDL_GL_SetSwapInterval);
    EXPECT_EQ(SDL_GL_GetSwapInterval(), interval);
}

TEST(Vsync, BoundsTheFrameRateWhereTheDisplayGrantsIt) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display to measure on";
    GLWindow gl("x11");
    ASSERT_TRUE(gl.open()) << SDL_GetError();
    if (enableVsync(SDL_GL_SetSwapInterval) == 0)
        GTEST_SKIP() << "this display's GL offers no swap interval (Xvfb's does not)";
    int refresh = gl.refreshRate();
    int frames = gl.framesInASecond();
    EXPECT_LE(frames, refresh > 0 ? refresh + refresh / 4 : 250) << "refresh rate " << refresh;
}

}  // namespace
