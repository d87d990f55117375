// The main window's message handling, shared by every backend: a backend
// turns its own events into WindowMessage (Windows message numbers, the
// virtual-key code in wParam, the mouse position or client size in the
// lParam words) and hands them to handleWindowMessage, which writes
// InputState and the window size and calls back into the platform. Keys go
// through the player's bindings (app/bindings.h); a fresh press of a key
// bound to a command runs it (app/game_commands.h: Esc opens the pause menu,
// F12 saves a screenshot, ...). While the pause menu is open, presses, the
// pointer and left clicks drive it instead of the game (app/menu.h); releases
// still reach InputState, so nothing stays held.
#pragma once
#include <cstdint>

enum WindowMessageKind : uint32_t {
    WmDestroy = 0x0002,
    WmSize = 0x0005,
    WmActivate = 0x0006,
    WmKeyDown = 0x0100,
    WmKeyUp = 0x0101,
    WmChar = 0x0102,
    WmSysKeyDown = 0x0104,
    WmSysKeyUp = 0x0105,
    WmSysChar = 0x0106,
    WmMouseMove = 0x0200,
    WmLButtonDown = 0x0201,
    WmLButtonUp = 0x0202,
    WmLButtonDblClk = 0x0203,
    WmRButtonDown = 0x0204,
    WmRButtonUp = 0x0205,
    WmRButtonDblClk = 0x0206,
    WmMButtonDown = 0x0207,
    WmMButtonUp = 0x0208,
    WmMButtonDblClk = 0x0209,
    WmDeviceChange = 0x0219,
};

struct WindowMessage {
    uint32_t kind = 0;
    uint64_t wParam = 0;  // the virtual-key code for key messages
    uint32_t lParam = 0;  // low and high 16-bit words: mouse x and y, or client width and height;
                          // for key messages, bit 30 (KeyWasDown) marks an auto-repeat
};

constexpr uint32_t KeyWasDown = 1u << 30;

// Packs two 16-bit words the way the window system does (x or width low).
constexpr uint32_t packWords(int32_t low, int32_t high) {
    return (static_cast<uint32_t>(low) & 0xFFFFu) | ((static_cast<uint32_t>(high) & 0xFFFFu) << 16);
}

// What the handler asks of the window system.
class WindowPlatform {
public:
    virtual ~WindowPlatform() = default;
    virtual void toggleFullScreen() = 0;
    virtual void setMouseCapture() = 0;
    virtual void releaseMouseCapture() = 0;
    virtual void probeJoystick() = 0;
    virtual void postQuit() = 0;  // ends the main loop
    // The swap waits for the display's refresh, or not; a backend whose
    // driver offers no choice does nothing.
    virtual void setVsync(bool) {}
};

struct WindowMessageResult {
    bool handled = false;  // false: the backend's default handling applies
    int64_t result = 0;
};

WindowMessageResult handleWindowMessage(const WindowMessage& message, WindowPlatform& platform);

// Alt+Enter's and the menu's full-screen toggle: the window goes full screen
// or back, and the setting remembers which.
void toggleGameFullScreen(WindowPlatform& platform);
