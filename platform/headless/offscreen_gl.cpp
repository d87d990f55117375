#include <SDL.h>

#include "platform/headless/headless.h"
#include "render/gl.h"
#include "render/gl_functions.h"

OffscreenGL::~OffscreenGL() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (started) SDL_Quit();
}

bool OffscreenGL::open(int32_t width, int32_t height, std::string& why) {
    // A display, if there is one, is never needed: the drawable stays off screen.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return false;
    }
    started = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window = SDL_CreateWindow("Kestrune", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) context = SDL_GL_CreateContext(window);
    if (!context || SDL_GL_MakeCurrent(window, context) != 0) {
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
