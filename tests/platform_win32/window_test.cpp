// The real window procedure on a real window: posted messages reach
// InputState and the size globals, Esc pauses, and Alt+Enter goes full
// screen and back.
#include <gtest/gtest.h>

#include "app/input.h"
#include "app/pause.h"
#include "core/frame_state.h"
#include "platform/win32/win32.h"

namespace {

// Posting only queues a message; the window procedure runs inside DispatchMessageA, so the tests
// post, call this, then check. PeekMessageA returns at once when the queue is empty, so the loop
// ends instead of waiting.
void pumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// One window for the suite, made the way the program makes its own: the
// static class, the procedure replaced, then the first show.
class Win32Window : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        resetFrameState();
        window = CreateWindowExA(0, "static", "Kestrune test", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                                 nullptr, nullptr, nullptr);
        if (!window) return;
        // The procedure has to be in place before ShowWindow, or the size message of the first
        // show would go to the static class's own procedure and miss the size globals.
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(windowProcedure));
        ShowWindow(window, SW_SHOWDEFAULT);
        pumpMessages();
        // Copied now because later tests resize the shared window and overwrite the globals.
        firstWidth = windowWidth;
        firstHeight = windowHeight;
    }
    static void TearDownTestSuite() {
        DestroyWindow(window);
        // The procedure answers WM_DESTROY with the quit message; take it off.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}
    }
    void SetUp() override {
        // A fatal failure here keeps the test body from running with a null window. The input
        // reset matters because the window is shared: one test presses Alt and never releases it.
        ASSERT_NE(window, nullptr);
        resetInputState();
    }
    static HWND window;
    static int32_t firstWidth, firstHeight;
};

HWND Win32Window::window = nullptr;
int32_t Win32Window::firstWidth = 0;
int32_t Win32Window::firstHeight = 0;

TEST_F(Win32Window, TheFirstShowReportsTheClientSize) {
    RECT client;
    GetClientRect(window, &client);
    EXPECT_GT(client.right, 0);
    EXPECT_EQ(firstWidth, client.right);
    EXPECT_EQ(firstHeight, client.bottom);
}

TEST_F(Win32Window, PostedKeysAndButtonsReachInputState) {
    // In a key message's lParam the low word is the repeat count, here 1, and bits 16 to 23 the
    // scan code, 0x11 for W. The 0x20 in the Alt message's top byte is bit 29, set while Alt is
    // held.
    PostMessageA(window, WM_KEYDOWN, 'W', 0x00110001);
    PostMessageA(window, WM_SYSKEYDOWN, VK_MENU, 0x20380001);
    PostMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(12, 34));
    pumpMessages();
    EXPECT_TRUE(InputState.down[KeyW]);
    EXPECT_TRUE(InputState.down[KeyAlt]);
    EXPECT_TRUE(InputState.down[MouseRight]);
    EXPECT_EQ(InputState.mousePressPos[1].x, 12.0f);
    EXPECT_EQ(InputState.mousePressPos[1].y, 34.0f);
    EXPECT_EQ(GetCapture(), window);

    // 0xC0 in the top byte sets bits 30 and 31: the key was down before and is now being released.
    PostMessageA(window, WM_KEYUP, 'W', 0xC0110001);
    PostMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(13, 35));
    pumpMessages();
    EXPECT_FALSE(InputState.down[KeyW]);
    EXPECT_FALSE(InputState.down[MouseRight]);
    EXPECT_NE(GetCapture(), window);
}

TEST_F(Win32Window, EscPausesOnAFreshPressOnly) {
    resetGamePause();
    PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    pumpMessages();
    EXPECT_TRUE(gamePaused());
    // Bit 30 says the key was already down. Taken as a new press, this message would toggle the
    // pause off and fail the next check.
    PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0x40010001);  // the system's auto-repeat
    pumpMessages();
    EXPECT_TRUE(gamePaused());
    PostMessageA(window, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    pumpMessages();
    EXPECT_FALSE(gamePaused());
    PostMessageA(window, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    pumpMessages();
    resetGamePause();
}

TEST_F(Win32Window, ResizingWritesTheClientSize) {
    // 800 by 600 is the outer size, frame included, so the expected numbers are read from
    // GetClientRect.
    SetWindowPos(window, nullptr, 0, 0, 800, 600, SWP_NOZORDER | SWP_NOMOVE);
    pumpMessages();
    RECT client;
    GetClientRect(window, &client);
    EXPECT_GT(client.right, 0);
    EXPECT_EQ(windowWidth, client.right);
    EXPECT_EQ(windowHeight, client.bottom);
}

TEST_F(Win32Window, AltEnterGoesFullScreenAndBackToTheSamePlacement) {
    SetWindowPos(window, nullptr, 50, 60, 700, 500, SWP_NOZORDER);
    pumpMessages();
    RECT windowed;
    GetWindowRect(window, &windowed);

    // No separate Alt press is posted: the message kind and bit 29 alone carry it.
    PostMessageA(window, WM_SYSKEYDOWN, VK_RETURN, 0x201C0001);
    pumpMessages();
    LONG style = GetWindowLongA(window, GWL_STYLE);
    EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, 0);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor));
    RECT full;
    GetWindowRect(window, &full);
    EXPECT_EQ(full.left, monitor.rcMonitor.left);
    EXPECT_EQ(full.top, monitor.rcMonitor.top);
    EXPECT_EQ(full.right, monitor.rcMonitor.right);
    EXPECT_EQ(full.bottom, monitor.rcMonitor.bottom);
    EXPECT_EQ(windowWidth, monitor.rcMonitor.right - monitor.rcMonitor.left);
    // The Enter that switches the mode must not also count as a held key.
    EXPECT_FALSE(InputState.down[KeyEnter]);

    // The auto-repeat of the same keys toggles back.
    PostMessageA(window, WM_SYSKEYDOWN, VK_RETURN, 0x601C0001);
    pumpMessages();
    // WS_OVERLAPPEDWINDOW is several style bits, so comparing with the whole mask demands that
    // each has returned; a nonzero test would pass with just one.
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
    RECT back;
    GetWindowRect(window, &back);
    EXPECT_EQ(back.left, windowed.left);
    EXPECT_EQ(back.top, windowed.top);
    EXPECT_EQ(back.right, windowed.right);
    EXPECT_EQ(back.bottom, windowed.bottom);
}

}  // namespace
