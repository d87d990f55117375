/*
 * Turns each Win32 message into a neutral WindowMessage for the shared handler, which acts on the
 * window through one WindowPlatform object; what it leaves unhandled goes to DefWindowProcA. Full
 * screen has no flag of its own: a window without the WS_OVERLAPPEDWINDOW style bits counts as
 * full screen, and windowPlacement then holds the way back.
 */
#include "app/window_messages.h"
#include "platform/win32/win32.h"

namespace {

// The windowed placement, kept while the window is in full screen.
WINDOWPLACEMENT windowPlacement = [] {
    WINDOWPLACEMENT placement = {};
    // The placement calls fail unless length holds the struct's size.
    placement.length = sizeof(WINDOWPLACEMENT);
    return placement;
}();

class Win32WindowPlatform final : public WindowPlatform {
public:
    explicit Win32WindowPlatform(HWND window) : window(window) {}
    void toggleFullScreen() override { ::toggleFullScreen(window); }
    void setMouseCapture() override { SetCapture(window); }
    void releaseMouseCapture() override { ReleaseCapture(); }
    void probeJoystick() override { ::probeJoystick(platformJoystick()); }
    void postQuit() override { PostQuitMessage(0); }
    void setVsync(bool on) override { setSwapInterval(on ? 1 : 0); }

    HWND window;
};

}  // namespace

WindowPlatform& windowPlatformOf(HWND window) {
    // One object serves every call, so a reference kept from an earlier call follows the window
    // passed last.
    static Win32WindowPlatform platform(nullptr);
    platform.window = window;
    return platform;
}

namespace {

// The windowed rectangle as the window was destroyed: the loop ends after
// that, when the window no longer answers.
RECT rectAtClose = {};

}  // namespace

RECT windowedRectAtClose() { return rectAtClose; }

RECT windowedRect(HWND window) {
    WINDOWPLACEMENT now = {};
    now.length = sizeof(now);
    // In full screen the window's own rectangle is the monitor's, so the saved one answers.
    if (!(GetWindowLongA(window, GWL_STYLE) & WS_OVERLAPPEDWINDOW)) return windowPlacement.rcNormalPosition;
    if (GetWindowPlacement(window, &now)) return now.rcNormalPosition;
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

void toggleFullScreen(HWND window) {
    LONG style = GetWindowLongA(window, GWL_STYLE);
    if (style & WS_OVERLAPPEDWINDOW) {
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof(MONITORINFO);
        // The placement is saved before the style changes; if either query fails, the window stays
        // windowed.
        if (GetWindowPlacement(window, &windowPlacement) &&
            GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
            SetWindowLongA(window, GWL_STYLE, style & ~WS_OVERLAPPEDWINDOW);
            const RECT& area = monitor.rcMonitor;
            MoveWindow(window, area.left, area.top, area.right - area.left, area.bottom - area.top, FALSE);
        }
    } else {
        SetWindowLongA(window, GWL_STYLE, style | WS_OVERLAPPEDWINDOW);
        SetWindowPlacement(window, &windowPlacement);
    }
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Taken before the handler sees the message, while the window can still be queried.
    if (message == WM_DESTROY) rectAtClose = windowedRect(window);
    WindowMessage neutral;
    neutral.kind = message;
    neutral.wParam = static_cast<uint64_t>(wParam);
    // Keeps the low 32 bits: an lParam of -1 becomes 0xFFFFFFFF. DefWindowProcA below still gets
    // the full value.
    neutral.lParam = static_cast<uint32_t>(static_cast<uint64_t>(lParam) & 0xFFFFFFFFu);
    WindowMessageResult handled = handleWindowMessage(neutral, windowPlatformOf(window));
    if (handled.handled) return static_cast<LRESULT>(handled.result);
    return DefWindowProcA(window, message, wParam, lParam);
}
