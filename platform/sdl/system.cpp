// The clock, the GL look-up and the swap of the platform contract, on SDL.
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
