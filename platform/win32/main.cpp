// The Windows backend's process entry and main loop: the window and its WGL
// context, the start-up order, one message or one frame per loop turn, and
// the shutdown order.
#include "platform/win32/win32.h"

#include <mmsystem.h>

#include <cstdio>
#include <string>


namespace {

constexpr LONG ClientWidth = 1280;
constexpr LONG ClientHeight = 720;

// A GUI program may have no standard error; then the message goes in a box.
void reportFailure(const std::string& message) {
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error != nullptr && error != INVALID_HANDLE_VALUE) {
        std::string line = message + "\n";
        DWORD written = 0;
        WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        return;
    }
    MessageBoxA(nullptr, message.c_str(), "Kestrune", MB_OK | MB_ICONERROR);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    RECT rect = {0, 0, ClientWidth, ClientHeight};
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    // Created with the system's static class; the program's own procedure is
    // installed once the game is ready, so creation messages go to the static.
    HWND window = CreateWindowExA(0, "static", "Kestrune", WS_OVERLAPPEDWINDOW, 0, 0,
                                  rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                                  nullptr, nullptr);
    if (!window) {
        reportFailure("Kestrune: cannot open the window");
        return 1;
    }
    HDC dc = GetDC(window);
    HGLRC context = createGLContext(dc);
    // Without a context every GL call of the game would fail; say so instead.
    if (!context) {
        ReleaseDC(window, dc);
        DestroyWindow(window);
        reportFailure("Kestrune: cannot create an OpenGL context");
        return 1;
    }

    // The millisecond clock at its finest, for even steps.
    timeBeginPeriod(1);
    probeJoystick(platformJoystick());
    // The audio device opens here, after the joystick probe and before the
    // game, so the music can start playing as soon as the World is built.
    openAudio();

    GameOptions options;
    options.glLookup = platformGLLookup;
    std::string message;
    bool ready = initGame(options, message);
    if (ready) {
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(windowProcedure));
        ShowWindow(window, SW_SHOWDEFAULT);
        startGameClock(platformMilliseconds());

        MSG msg = {};
        for (;;) {
            if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
                if (msg.message == WM_QUIT) break;
                continue;
            }
            pollJoystick(platformJoystick());
            if (!runGameTurn(platformMilliseconds())) continue;
            drawGamePicture();
            platformSwapBuffers();
        }
    }

    // The audio device closes first, so no refill runs while the World goes.
    closeAudio();
    shutdownGame();
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
    ReleaseDC(window, dc);
    DestroyWindow(window);
    timeEndPeriod(1);

    if (!ready) {
        reportFailure(message);
        return 1;
    }
    return 0;
}
