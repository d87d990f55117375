// The offscreen context on Windows: a plain window that is never shown, with
// the pixel format and WGL context the program itself sets up (double-buffered
// RGBA, 32 colour and 24 depth bits). Pictures are drawn into its back buffer
// and read from there. Written against WinAPI and WGL directly: the headless
// backend stands beside the Windows one and uses none of it.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "platform/headless/headless.h"
#include "render/gl.h"
#include "render/gl_functions.h"

struct OffscreenGL::Native {
    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
};

OffscreenGL::OffscreenGL() = default;

OffscreenGL::~OffscreenGL() {
    if (!native) return;
    if (native->context) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(native->context);
    }
    if (native->dc) ReleaseDC(native->window, native->dc);
    if (native->window) DestroyWindow(native->window);
}

bool OffscreenGL::open(int32_t width, int32_t height, std::string& why) {
    native = std::make_unique<Native>();
    RECT rect = {0, 0, width, height};
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    native->window = CreateWindowExA(0, "static", "Kestrune", WS_OVERLAPPEDWINDOW, 0, 0, rect.right - rect.left,
                                     rect.bottom - rect.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!native->window || !(native->dc = GetDC(native->window))) {
        why = "no window to hold the OpenGL context";
        return false;
    }
    PIXELFORMATDESCRIPTOR format = {};
    format.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 32;
    format.cDepthBits = 24;
    int chosen = ChoosePixelFormat(native->dc, &format);
    if (!chosen || !SetPixelFormat(native->dc, chosen, &format)) {
        why = "no OpenGL pixel format";
        return false;
    }
    native->context = wglCreateContext(native->dc);
    if (!native->context || !wglMakeCurrent(native->dc, native->context)) {
        why = "no WGL context";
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

// As on Linux: the window is never shown, so a picture is ended by finishing
// it, and its back buffer stays readable for screenshots.
void platformSwapBuffers() { glFinish(); }
