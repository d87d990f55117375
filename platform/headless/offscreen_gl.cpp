// The offscreen context on Linux: SDL's offscreen video driver over Mesa.
#include <SDL.h>

#include "platform/headless/headless.h"
#include "render/gl.h"
#include "render/gl_functions.h"

struct OffscreenGL::Native {
    bool started = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

OffscreenGL::OffscreenGL() = default;

OffscreenGL::~OffscreenGL() {
    if (!native) return;
    if (native->context) SDL_GL_DeleteContext(native->context);
    if (native->window) SDL_DestroyWindow(native->window);
    if (native->started) SDL_Quit();
}

bool OffscreenGL::open(int32_t width, int32_t height, std::string& why) {
    native = std::make_unique<Native>();
    // A display, if there is one, is never needed: the drawable stays off screen.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return false;
    }
    native->started = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    native->window = SDL_CreateWindow("Kestrune", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (native->window) native->context = SDL_GL_CreateContext(native->window);
    if (!native->context || SDL_GL_MakeCurrent(native->window, native->context) != 0) {
        why = SDL_GetError();
        return false;
    }
    const char* missing = nullptr;
    if (!loadGLFunctions(platformGLLookup, &missing)) {
        why = std::string("the OpenGL driver lacks ") + missing;
        return false;
    }
    ready = true;
    return true;
}

void* platformGLLookup(const char* name) { return SDL_GL_GetProcAddress(name); }

// The drawable is never shown, so there is nothing to swap: a picture is
// ended by finishing it. Otherwise the driver queues every picture's work
// without bound, and the back buffer stays readable for screenshots.
void platformSwapBuffers() { glFinish(); }
