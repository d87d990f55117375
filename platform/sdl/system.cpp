// The clock, the GL look-up and the swap of the platform contract, on SDL.
#include "platform/sdl/sdl_backend.h"

uint32_t platformMilliseconds() { return SDL_GetTicks(); }

void* platformGLLookup(const char* name) { return SDL_GL_GetProcAddress(name); }

void platformSwapBuffers() { SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow()); }
