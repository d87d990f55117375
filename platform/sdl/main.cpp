// The Linux backend's process entry and main loop on SDL2: the window and GL
// context, the start-up order, one event or one frame per loop turn, and the
// shutdown order.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "app/game.h"
#include "app/globals.h"
#include "sound/audio_device.h"

namespace {

constexpr int clientWidth = 1280;
constexpr int clientHeight = 720;

int fail(const char* what) {
    std::fprintf(stderr, "Kestrune: %s: %s\n", what, SDL_GetError());
    SDL_Quit();
    return 1;
}

// Window events that the loop itself needs; false when the loop must end.
bool handleEvent(const SDL_Event& e) {
    if (e.type == SDL_QUIT) return false;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        windowWidth = e.window.data1;
        windowHeight = e.window.data2;
    }
    return true;
}

}  // namespace

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0)
        return fail("no display, cannot open the window");

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("Kestrune", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          clientWidth, clientHeight,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window) return fail("cannot open the window");
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        SDL_DestroyWindow(window);
        return fail("cannot create an OpenGL 2.0 context");
    }
    SDL_GL_MakeCurrent(window, context);

    openAudio();
    std::string message;
    GameOptions options;
    options.glLookup = SDL_GL_GetProcAddress;
    if (!initGame(options, message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        closeAudio();
        shutdownGame();
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }

    SDL_ShowWindow(window);
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    startGameClock(SDL_GetTicks());

    bool running = true;
    while (running) {
        SDL_Event event;
        if (SDL_PollEvent(&event)) {
            running = handleEvent(event);
            continue;
        }
        if (!runGameTurn(SDL_GetTicks())) continue;
        drawGamePicture();
        SDL_GL_SwapWindow(window);
    }

    closeAudio();
    shutdownGame();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
