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
#include "app/frame_cap.h"
#include "app/pause.h"
#include "app/settings.h"

namespace {

constexpr DWORD PausedWaitMs = 50;  // a paused game looks at the pad at least this often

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
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written,
              nullptr);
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

// The folder of kestrune.exe itself, where the game also looks for its level,
// so a shortcut that starts it elsewhere plays; empty when it is the current
// folder (looked in first anyway) or cannot be told.
std::string programFolder(const std::string& current) {
    char path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return "";
    std::string folder(path, length);
    folder = folder.substr(0, folder.find_last_of("\\/"));
    return lstrcmpiA(folder.c_str(), current.c_str()) == 0 ? "" : folder;
}

// The outer window rectangle for a client area of the settings' size, at the
// settings' place when that is on a monitor, else at the top left corner.
RECT windowRect(const Settings& s) {
    RECT rect = {0, 0, s.windowWidth, s.windowHeight};
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    OffsetRect(&rect, -rect.left, -rect.top);
    RECT placed = rect;
    OffsetRect(&placed, s.windowX, s.windowY);
    if (s.windowPlaced && MonitorFromRect(&placed, MONITOR_DEFAULTTONULL)) return placed;
    return rect;
}

// The window as it was when the game closed, for the next start: its
// windowed place and client size (kept as they were when the window was
// closed some other way than through its own destruction).
void rememberWindow() {
    RECT outer = windowedRectAtClose();
    RECT frame = {0, 0, 0, 0};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    int32_t width = (outer.right - outer.left) - (frame.right - frame.left);
    int32_t height = (outer.bottom - outer.top) - (frame.bottom - frame.top);
    Settings& s = currentSettings();
    if (width >= 320 && height >= 200) {
        s.windowX = outer.left;
        s.windowY = outer.top;
        s.windowWidth = width;
        s.windowHeight = height;
        s.windowPlaced = true;
    }
    std::string why;
    if (!saveSettings(why)) writeErrorLine("Kestrune: the settings are not kept: " + why);
}

double displayRate() {
    DEVMODEA mode = {};
    mode.dmSize = sizeof(mode);
    return EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode) && mode.dmDisplayFrequency > 1
               ? mode.dmDisplayFrequency
               : 0.0;
}

double seconds() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The frame cap's wait (app/frame_cap.h), in whole milliseconds.
void waitForTheCap(FramePacer& pacer) {
    double wait = pacer.pictureShown(seconds(), currentSettings().frameCap);
    if (wait > 0.0) Sleep(static_cast<DWORD>(wait * 1000.0 + 0.5));
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    std::string current = currentFolder();
    std::string besideProgram = programFolder(current);
    GameCommandLine line = parseGameCommandLine(std::vector<std::string>(__argv + 1, __argv + __argc),
                                                besideProgram);
    if (!line.error.empty()) {
        reportFailure(line.error);
        return 2;
    }
    if (!line.answer.empty()) {
        showAnswer(line.answer);
        return 0;
    }
    loadPlayerSettings(writeErrorLine);
    Settings& settings = currentSettings();
    if (line.window != GameCommandLine::WindowAsSettings)
        settings.fullScreen = line.window == GameCommandLine::WindowFullScreen;
    RECT rect = windowRect(settings);
    // Created with the system's static class; the program's own procedure is
    // installed once the game is ready, so creation messages go to the static.
    HWND window = CreateWindowExA(0, "static", "Kestrune", WS_OVERLAPPEDWINDOW, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, nullptr,
                                  nullptr);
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

    // The loop's steps stay as they are; only SwapBuffers waits for the
    // display (or the frame cap, where it does not).
    WindowPlatform& platform = windowPlatformOf(window);
    platform.setVsync(settings.vsync);

    // The millisecond clock at its finest, for even steps.
    timeBeginPeriod(1);
    GameServices services = platformServices();
    services.report = writeErrorLine;
    services.window = &platform;
    services.showWindow = [window] {
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(windowProcedure));
        showProgramIcon(window);
        ShowWindow(window, SW_SHOWDEFAULT);
        if (currentSettings().fullScreen) toggleFullScreen(window);
    };
    GameOptions options;
    std::string message;
    bool ready = chooseGameFiles(line, current, besideProgram, options, message) &&
                 startGame(services, options, message);
    if (ready) {
        FramePacer pacer(displayRate());
        MSG msg = {};
        for (;;) {
            if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
                if (msg.message == WM_QUIT) break;
                continue;
            }
            reloadLevelIfChanged();
            if (runGameTurn()) {
                drawGamePicture();
                platformSwapBuffers();
                waitForTheCap(pacer);
            }
            if (gamePaused()) MsgWaitForMultipleObjects(0, nullptr, FALSE, PausedWaitMs, QS_ALLINPUT);
        }
    }

    stopGame();
    if (ready) rememberWindow();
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
