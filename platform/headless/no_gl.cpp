// The headless backend in a browser has no offscreen GL: the runner there
// runs with --no-render, and the game's own page draws on WebGL.
#include "platform/headless/headless.h"

struct OffscreenGL::Native {};

OffscreenGL::OffscreenGL() = default;

OffscreenGL::~OffscreenGL() = default;

bool OffscreenGL::open(int32_t, int32_t, std::string& why) {
    why = "the runner in a browser draws no pictures (use --no-render)";
    return false;
}

void* platformGLLookup(const char*) { return nullptr; }

void platformSwapBuffers() {}
