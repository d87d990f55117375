// The offscreen context on Windows: a plain window that is never shown, with
// the pixel format and WGL context the program itself sets up
// (platform/wgl). Pictures are drawn into its back buffer and read from
// there.
#include "platform/headless/headless.h"
#include "platform/wgl/wgl.h"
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
    native->window = CreateWindowExA(0, "static", "Kestrune", WS_OVERLAPPEDWINDOW, 0, 0,
                                     rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
    if (!native->window || !(native->dc = GetDC(native->window))) {
        why = "no window to hold the OpenGL context";
        return false;
    }
    native->context = createGLContext(native->dc);
    if (!native->context) {
        why = "no OpenGL pixel format or WGL context on the window";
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

void* platformGLLookup(const char* name) { return wglEntryPoint(name); }

// As on Linux: the window is never shown, so a picture is ended by finishing
// it, and its back buffer stays readable for screenshots.
void platformSwapBuffers() { glFinish(); }
