// The clock, the GL look-up, the swap and its interval of the platform
// contract, and the choice of video driver, on SDL.
#include <cstring>

#include "platform/sdl/sdl_backend.h"
#include "render/gl.h"

uint32_t platformMilliseconds() { return SDL_GetTicks(); }

void* platformGLLookup(const char* name) { return SDL_GL_GetProcAddress(name); }

namespace {

// SDL's window-less drivers draw into a buffer that is never shown; swapping
// it does nothing, so nothing ever waits for the pictures the driver queues.
bool drawsOffScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

void platformSwapBuffers() {
    SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
    // Finishing each picture keeps the driver's queue, and the memory it
    // holds, at one picture.
    if (drawsOffScreen()) glFinish();
}

int enableVsync(int (*setSwapInterval)(int interval)) {
    // Adaptive vsync swaps at once when a picture comes late instead of
    // waiting a whole refresh more.
    for (int interval : {-1, 1})
        if (setSwapInterval(interval) == 0) return interval;
    return 0;
}

const char* preferredVideoDriver() {
    // Wayland's library complains aloud when SDL probes it on a session that
    // has none, so it is left to SDL only where a Wayland display is named
    // and no X display is. With neither, X11 fails at once and quietly, and
    // the game says in one line that there is no display.
    auto named = [](const char* variable) {
        const char* value = SDL_getenv(variable);
        return value && *value;
    };
    if (named("SDL_VIDEODRIVER")) return nullptr;
    return named("WAYLAND_DISPLAY") && !named("DISPLAY") ? nullptr : "x11";
}
