// The Linux backend's process entry and main loop on SDL2: the window and GL
// context, then the game started with this backend's services, one event or
// one frame per loop turn, and the window released once the game stopped.
#include <SDL.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/level_location.h"
#include "app/pause.h"
#include "platform/sdl/sdl_backend.h"

// The installed game is this program built once more with the data folder
// relative to its own; the game run where it was built has none and looks in
// the current folder only.
#ifndef KESTRUNE_DATA_FROM_PROGRAM
#define KESTRUNE_DATA_FROM_PROGRAM ""
#endif

namespace {

constexpr int ClientWidth = 1280;
constexpr int ClientHeight = 720;
constexpr int PausedWaitMs = 50;  // a paused picture is drawn again at least this often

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

// The installed data folder, found from the program's own folder so that a
// copy installed under any prefix, DESTDIR or package root finds the level
// installed with it; empty for the game run where it was built.
std::string dataFolder() {
    char* programFolder = SDL_GetBasePath();
    if (!programFolder) return "";
    std::string folder = installedDataFolder(programFolder, KESTRUNE_DATA_FROM_PROGRAM);
    SDL_free(programFolder);
    return folder;
}

std::string currentFolder() {
    char folder[PATH_MAX];
    return getcwd(folder, sizeof folder) ? folder : ".";
}

void closeWindow(SDL_Window* window, SDL_GLContext context) {
    closeSdlJoystick();
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string answer = gameCommandLineAnswer(args, dataFolder());
    if (!answer.empty()) {
        std::fputs(answer.c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Over an empty SDL_VIDEODRIVER too, which SDL would take as its own.
    if (const char* driver = preferredVideoDriver())
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0)
        return fail("no display, cannot open the window (set DISPLAY)");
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
    // The loop's steps stay as they are; only SwapBuffers waits for the display.
    enableVsync(SDL_GL_SetSwapInterval);
    SDL_StopTextInput();  // characters are not used; keys come as key events

    SdlWindowPlatform platform(window);
    GameServices services = platformServices();
    services.showWindow = [&] {
        SDL_ShowWindow(window);
        sendWindowSize(window, platform);
    };
    GameOptions options;
    std::string message;
    if (!gameOptionsFromCommandLine(args, currentFolder(), dataFolder(), options, message) ||
        !startGame(services, options, message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        closeWindow(window, context);
        return 1;
    }

    while (!platform.quitPosted()) {
        SDL_Event event;
        if (SDL_PollEvent(&event)) {
            dispatchSdlEvent(event, platform);
            continue;
        }
        reloadLevelIfChanged();
        if (!runGameTurn()) continue;
        drawGamePicture();
        platformSwapBuffers();
        if (gamePaused()) waitWhilePaused(PausedWaitMs);
    }

    stopGame();
    closeWindow(window, context);
    return 0;
}
