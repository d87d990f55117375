/*
 * Puts a double-buffered WGL context on a window and then looks up GL functions through it. The
 * order matters, because wglGetProcAddress finds entry points only while a context is current on
 * the calling thread.
 */
#include "platform/wgl/wgl.h"

#include <cstdint>

HGLRC createGLContext(HDC dc) {
    PIXELFORMATDESCRIPTOR format = {};
    format.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 32;
    format.cDepthBits = 24;
    int chosen = ChoosePixelFormat(dc, &format);
    if (!chosen || !SetPixelFormat(dc, chosen, &format)) return nullptr;
    HGLRC context = wglCreateContext(dc);
    if (!context) return nullptr;
    // The caller gets null and so no handle to delete; a context that cannot be made current is
    // released here.
    if (!wglMakeCurrent(dc, context)) {
        wglDeleteContext(context);
        return nullptr;
    }
    return context;
}

void* wglEntryPoint(const char* name) {
    // wglGetProcAddress answers null, or one of a few small sentinels, for
    // the 1.1 functions that opengl32 exports itself.
    PROC found = wglGetProcAddress(name);
    auto value = reinterpret_cast<intptr_t>(found);
    if (value == 0 || value == 1 || value == 2 || value == 3 || value == -1) {
        // Loaded at the first fallback and kept, so the addresses handed out stay valid.
        static HMODULE opengl = LoadLibraryA("opengl32.dll");
        found = opengl ? GetProcAddress(opengl, name) : nullptr;
    }
    return reinterpret_cast<void*>(found);
}
