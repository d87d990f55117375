/*
 * Opens a hidden SDL window and makes an OpenGL context current on it, then loads the renderer's
 * entry points through SDL's look-up. The outcome is kept in a static, so later calls return it
 * without repeating the set-up.
 */
#include "tests/render/gl_context.h"

#include <SDL.h>

#include <cstdio>

#include "render/gl_functions.h"

namespace {

void* lookup(const char* name) { return SDL_GL_GetProcAddress(name); }

}  // namespace

bool ensureGLContext() {
    static int state = 0;  // 0 not tried, 1 ready, -1 failed
    if (state != 0) return state == 1;
    // Failure is recorded before the first step, so each early return below leaves it standing:
    // later calls return false without another attempt or message.
    state = -1;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no video: %s\n", SDL_GetError());
        return false;
    }
    // SDL applies these attributes when it creates the window and context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, TestWidth, TestHeight,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        std::fprintf(stderr, "no window: %s\n", SDL_GetError());
        return false;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context || SDL_GL_MakeCurrent(window, context) != 0) {
        std::fprintf(stderr, "no GL context: %s\n", SDL_GetError());
        return false;
    }
    const char* missing = nullptr;
    if (!loadGLFunctions(lookup, &missing)) {
        std::fprintf(stderr, "GL lacks %s\n", missing);
        return false;
    }
    state = 1;
    return true;
}

void* testGLLookup(const char* name) { return lookup(name); }
