// The WGL context the program makes: current, with a working GL driver
// behind it, and the GL 2.0 entry points the renderer looks up by name.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/win32/win32.h"
#include "render/gl.h"

TEST(Wgl, ContextIsCurrentAndFindsGl20EntryPoints) {
    HWND window = CreateWindowExA(0, "static", "Kestrune GL", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    HDC dc = GetDC(window);
    HGLRC context = createGLContext(dc);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), context);

    PIXELFORMATDESCRIPTOR chosen = {};
    DescribePixelFormat(dc, GetPixelFormat(dc), sizeof(chosen), &chosen);
    EXPECT_TRUE(chosen.dwFlags & PFD_DOUBLEBUFFER);
    EXPECT_GE(chosen.cDepthBits, 24);

    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_GE(std::atoi(version), 2) << version;
    for (const char* name : {"glCreateShader", "glShaderSource", "glCompileShader", "glCreateProgram",
                             "glLinkProgram", "glUseProgram", "glGenBuffers", "glBindBuffer", "glBufferData",
                             "glVertexAttribPointer", "glUniformMatrix4fv"})
        EXPECT_NE(platformGLLookup(name), nullptr) << name;
    // 1.1 functions come from opengl32 itself; unknown names give null.
    EXPECT_EQ(platformGLLookup("glClear"), reinterpret_cast<void*>(&glClear));
    EXPECT_EQ(platformGLLookup("glNoSuchFunction"), nullptr);

    // A cleared picture reads back as the clear colour.
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 255);

    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
    ReleaseDC(window, dc);
    DestroyWindow(window);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}
}

// Vsync where the driver offers wglSwapIntervalEXT: the driver then holds
// interval 1, and swaps come no faster than the display refreshes.
TEST(Wgl, VsyncWhereTheDriverOffersIt) {
    HWND window = CreateWindowExA(0, "static", "Kestrune GL", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 64, 64,
                                  nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    HDC dc = GetDC(window);
    HGLRC context = createGLContext(dc);
    ASSERT_NE(context, nullptr);
    using GetInterval = int(WINAPI*)();
    auto getInterval = reinterpret_cast<GetInterval>(platformGLLookup("wglGetSwapIntervalEXT"));
    bool taken = setSwapInterval(1);
    if (!taken) {
        EXPECT_EQ(platformGLLookup("wglSwapIntervalEXT"), nullptr) << "offered, yet refused";
    } else {
        ASSERT_NE(getInterval, nullptr);
        EXPECT_EQ(getInterval(), 1);
        DWORD start = GetTickCount();
        int frames = 0;
        while (GetTickCount() - start < 1000) {
            glClear(GL_COLOR_BUFFER_BIT);
            SwapBuffers(dc);
            ++frames;
        }
        int refresh = GetDeviceCaps(dc, VREFRESH);
        std::printf("vsync granted: %d pictures in a second, refresh %d Hz\n", frames, refresh);
        // A virtual display may take the interval and never wait; only a real refresh rate bounds.
        if (refresh > 1) {
            EXPECT_LE(frames, refresh + refresh / 4);
        }
    }
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
    ReleaseDC(window, dc);
    DestroyWindow(window);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}
}
