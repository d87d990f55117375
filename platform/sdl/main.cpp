// The Linux backend's process entry and main loop on SDL2: the window and GL
// context, the start-up order, one event or one frame per loop turn, and the
// shutdown order.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/sdl/sdl_backend.h"

namespace {

constexpr int ClientWidth = 1280;
constexpr int ClientHeight = 720;

int fail(const char* what) {
    std::fprintf(stderr, "Kestrune: %s: %s\n", what, SDL_GetError());
    SDL_Quit();
    return 1;
}

// SDL falls back to its window-less drivers when no display answers; the
// game only runs on one of those when it was asked for by name
// (SDL_VIDEODRIVER=offscreen, as the tests do).
bool onRealDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    bool windowless = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    if (!windowless) return true;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked && std::strcmp(asked, driver) == 0;
}


void closeWindow(SDL_Window* window, SDL_GLContext context) {
    closeSdlJoystick();
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

}  // namespace

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0)
        return fail("no display, cannot open the window");
    if (!onRealDisplay()) {
        std::fprintf(stderr, "Kestrune: no display, cannot open the window (set DISPLAY)\n");
        SDL_Quit();
        return 1;
    }
    // Without a joystick subsystem the game simply has no joystick.
    initSdlJoystick();

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("Kestrune", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          ClientWidth, ClientHeight,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window) return fail("cannot open the window");
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        SDL_DestroyWindow(window);
        return fail("cannot create an OpenGL 2.0 context");
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_StopTextInput();  // characters are not used; keys come as key events

    probeJoystick(platformJoystick());
    openAudio();

    GameOptions options;
    options.glLookup = platformGLLookup;
    std::string message;
    if (!initGame(options, message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        closeAudio();
        shutdownGame();
        closeWindow(window, context);
        return 1;
    }

    SdlWindowPlatform platform(window);
    SDL_ShowWindow(window);
    sendWindowSize(window, platform);
    startGameClock(platformMilliseconds());

    while (!platform.quitPosted()) {
        SDL_Event event;
        if (SDL_PollEvent(&event)) {
            dispatchSdlEvent(event, platform);
            continue;
        }
        pollJoystick(platformJoystick());
        if (!runGameTurn(platformMilliseconds())) continue;
        drawGamePicture();
        platformSwapBuffers();
    }

    closeAudio();
    shutdownGame();
    closeWindow(window, context);
    return 0;
}
