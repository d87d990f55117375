#include "tests/render/gl_context.h"

#include <cstdio>
#include <string>

#include "platform/headless/headless.h"

bool ensureGLContext() {
    // Never destroyed: closing it at exit unloads the GL driver, and the
    // blocks the driver never frees then look leaked to the leak checker;
    // kept open, they stay reachable and our own leaks still show.
    static OffscreenGL& gl = *new OffscreenGL;
    static int state = 0;  // 0 not tried, 1 ready, -1 failed
    if (state != 0) return state == 1;
    std::string why;
    state = gl.open(TestWidth, TestHeight, why) ? 1 : -1;
    if (state != 1) std::fprintf(stderr, "no GL context: %s\n", why.c_str());
    return state == 1;
}

void* testGLLookup(const char* name) { return platformGLLookup(name); }
