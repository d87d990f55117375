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
#include "app/frame_cap.h"
#include "app/level_location.h"
#include "app/pause.h"
#include "app/settings.h"
#include "platform/sdl/sdl_backend.h"

// The installed game is this program built once more with the data folder
// relative to its own; the game run where it was built has none and looks in
// the current folder only.
#ifndef KESTRUNE_DATA_FROM_PROGRAM
#define KESTRUNE_DATA_FROM_PROGRAM ""
#endif

namespace {

constexpr int PausedWaitMs = 50;  // a paused game looks at the pad at least this often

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

void reportLine(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

// Where the settings put the window, when that is on a display at all.
bool onSomeDisplay(const Settings& s) {
    SDL_Rect wanted{s.windowX, s.windowY, s.windowWidth, s.windowHeight};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds, common;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&wanted, &bounds, &common))
            return true;
    }
    return false;
}

SDL_Window* openWindow(const Settings& s) {
    int x = SDL_WINDOWPOS_UNDEFINED, y = SDL_WINDOWPOS_UNDEFINED;
    if (s.windowPlaced && onSomeDisplay(s)) {
        x = s.windowX;
        y = s.windowY;
    }
    return SDL_CreateWindow("Kestrune", x, y, s.windowWidth, s.windowHeight,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
}

double displayRate(SDL_Window* window) {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window);
    return display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0.0;
}

double seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// The frame cap's wait (app/frame_cap.h), in whole milliseconds.
void waitForTheCap(FramePacer& pacer) {
    double wait = pacer.pictureShown(seconds(), currentSettings().frameCap);
    if (wait > 0.0) SDL_Delay(static_cast<Uint32>(wait * 1000.0 + 0.5));
}

// The window as it was when the game closed, for the next start.
void rememberWindow(const SdlWindowPlatform& platform) {
    int x = 0, y = 0, width = 0, height = 0;
    platform.windowedPlacement(x, y, width, height);
    Settings& s = currentSettings();
    if (width >= 320 && height >= 200) {
        s.windowX = x, s.windowY = y, s.windowWidth = width, s.windowHeight = height;
        s.windowPlaced = true;
    }
    std::string why;
    if (!saveSettings(why)) reportLine("Kestrune: the settings are not kept: " + why);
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
    GameCommandLine line = parseGameCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                                dataFolder());
    if (!line.error.empty()) {
        reportLine(line.error);
        return 2;
    }
    if (!line.answer.empty()) {
        std::fputs(line.answer.c_str(), stdout);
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
    loadPlayerSettings(reportLine);
    Settings& settings = currentSettings();
    if (line.window != GameCommandLine::WindowAsSettings)
        settings.fullScreen = line.window == GameCommandLine::WindowFullScreen;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = openWindow(settings);
    if (!window) return fail("cannot open the window");
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        SDL_DestroyWindow(window);
        return fail("cannot create an OpenGL 2.0 context");
    }
    SDL_GL_MakeCurrent(window, context);
    // The loop's steps stay as they are; only SwapBuffers waits for the
    // display (or the frame cap, where it does not).
    SdlWindowPlatform platform(window);
    platform.setVsync(settings.vsync);
    SDL_StopTextInput();  // characters are not used; keys come as key events

    GameServices services = platformServices();
    services.window = &platform;
    services.showWindow = [&] {
        SDL_ShowWindow(window);
        if (currentSettings().fullScreen) platform.toggleFullScreen();
        sendWindowSize(window, platform);
    };
    GameOptions options;
    std::string message;
    if (!chooseGameFiles(line, currentFolder(), dataFolder(), options, message) ||
        !startGame(services, options, message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        closeWindow(window, context);
        return 1;
    }

    FramePacer pacer(displayRate(window));
    while (!platform.quitPosted()) {
        SDL_Event event;
        if (SDL_PollEvent(&event)) {
            dispatchSdlEvent(event, platform);
            continue;
        }
        reloadLevelIfChanged();
        bool drawn = runGameTurn();
        if (drawn) {
            drawGamePicture();
            platformSwapBuffers();
            waitForTheCap(pacer);
        }
        if (gamePaused()) waitWhilePaused(PausedWaitMs);
    }

    stopGame();
    rememberWindow(platform);
    closeWindow(window, context);
    return 0;
}
