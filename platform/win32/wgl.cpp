// The window's OpenGL context through WGL, and the look-up of GL entry
// points by name.
#include "platform/win32/win32.h"

HGLRC createGLContext(HDC dc) {
    // Double-buffered RGBA with 32 colour and 24 depth bits; no alpha,
    // stencil or accumulation bits are asked for.
    PIXELFORMATDESCRIPTOR format = {};
    format.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 32;
    format.cDepthBits = 24;
    SetPixelFormat(dc, ChoosePixelFormat(dc, &format), &format);
    HGLRC context = wglCreateContext(dc);
    if (!context) return nullptr;
    if (!wglMakeCurrent(dc, context)) {
        wglDeleteContext(context);
        return nullptr;
    }
    return context;
}

void* platformGLLookup(const char* name) {
    // wglGetProcAddress answers null, or one of a few small sentinels, for
    // the 1.1 functions that opengl32 exports itself.
    PROC found = wglGetProcAddress(name);
    auto value = reinterpret_cast<intptr_t>(found);
    if (value == 0 || value == 1 || value == 2 || value == 3 || value == -1) {
        static HMODULE opengl = LoadLibraryA("opengl32.dll");
        found = opengl ? GetProcAddress(opengl, name) : nullptr;
    }
    return reinterpret_cast<void*>(found);
}

void platformSwapBuffers() { SwapBuffers(wglGetCurrentDC()); }

int enableVsync() {
    // WGL_EXT_swap_control: a driver that offers it hands out its entry point.
    using SwapInterval = BOOL(WINAPI*)(int interval);
    auto setInterval = reinterpret_cast<SwapInterval>(platformGLLookup("wglSwapIntervalEXT"));
    return setInterval && setInterval(1) ? 1 : 0;
}
