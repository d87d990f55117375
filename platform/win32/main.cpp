// The Windows backend's process entry and main loop: the window and its WGL
// context, the start-up order, one message or one frame per loop turn, and
// the shutdown order.
#include "platform/win32/win32.h"

#include <mmsystem.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/level_location.h"

namespace {

constexpr LONG ClientWidth = 1280;
constexpr LONG ClientHeight = 720;

// A GUI program may have no standard output or error; then the text goes in a box.
void show(DWORD stream, const std::string& text, UINT icon) {
    HANDLE handle = GetStdHandle(stream);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    MessageBoxA(nullptr, text.c_str(), "Kestrune", MB_OK | icon);
}

void reportFailure(const std::string& message) { show(STD_ERROR_HANDLE, message + "\n", MB_ICONERROR); }

std::string currentFolder() {
    char folder[MAX_PATH] = {};
    DWORD length = GetCurrentDirectoryA(MAX_PATH, folder);
    return length > 0 && length < MAX_PATH ? folder : ".";
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    std::string answer = gameCommandLineAnswer(std::vector<std::string>(__argv + 1, __argv + __argc), "");
    if (!answer.empty()) {
        show(STD_OUTPUT_HANDLE, answer, MB_ICONINFORMATION);
        return 0;
    }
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
    bool ready = locateGameFiles(currentFolder(), "", options, message) && initGame(options, message);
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
