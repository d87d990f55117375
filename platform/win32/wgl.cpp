// The platform contract's GL look-up, swap and swap interval through WGL
// (the context itself is set up by platform/wgl).
#include "platform/win32/win32.h"

void* platformGLLookup(const char* name) { return wglEntryPoint(name); }

void platformSwapBuffers() { SwapBuffers(wglGetCurrentDC()); }

bool setSwapInterval(int interval) {
    // WGL_EXT_swap_control: a driver that offers it hands out its entry point.
    using SwapInterval = BOOL(WINAPI*)(int interval);
    auto setInterval = reinterpret_cast<SwapInterval>(platformGLLookup("wglSwapIntervalEXT"));
    return setInterval && setInterval(interval);
}
