#include "tests/render/gl_context.h"

#include <cstdio>

#include "platform/win32/win32.h"
#include "render/gl_functions.h"

// The same hidden test window on Windows: the program's own WGL set-up on a
// plain window that is never shown.
bool ensureGLContext() {
    static int state = 0;  // 0 not tried, 1 ready, -1 failed
    if (state != 0) return state == 1;
    state = -1;
    RECT rect = {0, 0, TestWidth, TestHeight};
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    HWND window = CreateWindowExA(0, "static", "test", WS_OVERLAPPEDWINDOW, 0, 0, rect.right - rect.left,
                                  rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "no window\n");
        return false;
    }
    if (!createGLContext(GetDC(window))) {
        std::fprintf(stderr, "no GL context\n");
        return false;
    }
    const char* missing = nullptr;
    if (!loadGLFunctions(platformGLLookup, &missing)) {
        std::fprintf(stderr, "GL lacks %s\n", missing);
        return false;
    }
    state = 1;
    return true;
}

void* testGLLookup(const char* name) { return platformGLLookup(name); }
