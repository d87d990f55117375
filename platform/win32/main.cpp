// The Windows backend's process entry and main loop: the window and its WGL
// context, then the game started with this backend's services, one message
// or one frame per loop turn, and the window released once the game stopped.
#include "platform/win32/win32.h"

#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/level_location.h"
#include "app/pause.h"

namespace {

constexpr LONG ClientWidth = 1280;
constexpr LONG ClientHeight = 720;

constexpr DWORD PausedWaitMs = 50;  // a paused picture is drawn again at least this often

bool hasErrorOutput() {
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    return error != nullptr && error != INVALID_HANDLE_VALUE;
}

// One line to standard error; a GUI program started from Explorer has none,
// and then a note goes nowhere.
void writeErrorLine(const std::string& message) {
    if (!hasErrorOutput()) return;
    std::string line = message + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

// A failure that ends the program goes in a box when there is no standard error.
void reportFailure(const std::string& message) {
    if (hasErrorOutput()) {
        writeErrorLine(message);
        return;
    }
    MessageBoxA(nullptr, message.c_str(), "Kestrune", MB_OK | MB_ICONERROR);
}

// The answer to --help or --version: to standard output, or in a box when
// the program has none.
void showAnswer(const std::string& text) {
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output != nullptr && output != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    MessageBoxA(nullptr, text.c_str(), "Kestrune", MB_OK | MB_ICONINFORMATION);
}

// The program's own icon (its resource 1) in the title bar and the task bar;
// set once the game's procedure, which leaves WM_SETICON to the system, is in.
void showProgramIcon(HWND window) {
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
    if (!icon) return;
    SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

std::string currentFolder() {
    char folder[MAX_PATH] = {};
    DWORD length = GetCurrentDirectoryA(MAX_PATH, folder);
    return length > 0 && length < MAX_PATH ? folder : ".";
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const std::vector<std::string> args(__argv + 1, __argv + __argc);
    std::string answer = gameCommandLineAnswer(args, "");
    if (!answer.empty()) {
        showAnswer(answer);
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

    // The loop's steps stay as they are; only SwapBuffers waits for the display.
    enableVsync();

    // The millisecond clock at its finest, for even steps.
    timeBeginPeriod(1);
    GameServices services = platformServices();
    services.report = writeErrorLine;
    services.showWindow = [window] {
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(windowProcedure));
        showProgramIcon(window);
        ShowWindow(window, SW_SHOWDEFAULT);
    };
    GameOptions options;
    std::string message;
    bool ready = gameOptionsFromCommandLine(args, currentFolder(), "", options, message) &&
                 startGame(services, options, message);
    if (ready) {
        MSG msg = {};
        for (;;) {
            if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
                if (msg.message == WM_QUIT) break;
                continue;
            }
            reloadLevelIfChanged();
            if (!runGameTurn()) continue;
            drawGamePicture();
            platformSwapBuffers();
            if (gamePaused()) MsgWaitForMultipleObjects(0, nullptr, FALSE, PausedWaitMs, QS_ALLINPUT);
        }
    }

    stopGame();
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
