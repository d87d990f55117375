#include "app/window_messages.h"

#include "app/input.h"
#include "app/game_save.h"
#include "app/pause.h"
#include "app/replay.h"
#include "app/screenshot_file.h"
#include "core/frame_state.h"

namespace {

constexpr uint64_t VirtualKeyReturn = 0x0D;

vec2 mousePosition(uint32_t lParam) {
    auto x = static_cast<int16_t>(lParam & 0xFFFFu);
    auto y = static_cast<int16_t>(lParam >> 16);
    return vec2{static_cast<float>(x), static_cast<float>(y)};
}

void keyboard(uint64_t virtualKey, bool isDown) {
    uint32_t key = virtualKey > 0xFFFFFFFFull ? 0 : static_cast<uint32_t>(virtualKey);
    setKeyDown(keyCodeForVirtualKey(key), isDown);
}

struct GameKey {
    uint64_t virtualKey;
    void (*act)();
};

// Keys the game acts on itself besides their down flags.
constexpr GameKey gameKeys[] = {
    {0x1B, toggleGamePause},    // Esc
    {0x7B, requestScreenshot},  // F12
    {0x74, quickSaveKey},       // F5
    {0x78, quickLoadKey},       // F9
    {ReplayVirtualKey, toggleReplayRecording},  // F8
};

void keyPressed(const WindowMessage& message) {
    keyboard(message.wParam, true);
    if (message.lParam & KeyWasDown) return;
    for (const GameKey& key : gameKeys)
        if (key.virtualKey == message.wParam) key.act();
}

void mouseButton(int32_t code, bool isDown, uint32_t lParam, WindowPlatform& platform) {
    setControlValue(code, mousePosition(lParam));
    setKeyDown(code, isDown);
    if (isDown)
        platform.setMouseCapture();
    else
        platform.releaseMouseCapture();
}

struct ButtonMessage {
    uint32_t kind;
    int32_t code;
    bool isDown;
};

// A double click counts as a press.
constexpr ButtonMessage ButtonMessages[] = {
    {WmLButtonDown, MouseLeft, true},   {WmLButtonUp, MouseLeft, false},
    {WmLButtonDblClk, MouseLeft, true}, {WmRButtonDown, MouseRight, true},
    {WmRButtonUp, MouseRight, false},   {WmRButtonDblClk, MouseRight, true},
    {WmMButtonDown, MouseMiddle, true}, {WmMButtonUp, MouseMiddle, false},
    {WmMButtonDblClk, MouseMiddle, true},
};

}  // namespace

WindowMessageResult handleWindowMessage(const WindowMessage& message, WindowPlatform& platform) {
    switch (message.kind) {
    case WmDestroy:
        platform.postQuit();
        return {true, 0};
    case WmSize:
        windowWidth = static_cast<int32_t>(message.lParam & 0xFFFFu);
        windowHeight = static_cast<int32_t>(message.lParam >> 16);
        return {true, 0};
    case WmActivate:
        clearInputOnActivation();
        return {true, 0};
    case WmKeyDown:
        keyPressed(message);
        return {true, 0};
    case WmKeyUp:
    case WmSysKeyUp:
        keyboard(message.wParam, false);
        return {true, 0};
    case WmSysKeyDown:
        // Alt+Enter toggles full screen on every message, repeats included,
        // and leaves the Enter flag alone.
        if (message.wParam == VirtualKeyReturn)
            platform.toggleFullScreen();
        else
            keyboard(message.wParam, true);
        return {true, 0};
    case WmChar:
    case WmSysChar:
        return {true, 0};
    case WmMouseMove:
        InputState.mousePos = mousePosition(message.lParam);
        return {true, 0};
    case WmDeviceChange:
        platform.probeJoystick();
        return {true, 1};
    default:
        break;
    }
    for (const ButtonMessage& button : ButtonMessages) {
        if (button.kind != message.kind) continue;
        mouseButton(button.code, button.isDown, message.lParam, platform);
        return {true, 0};
    }
    return {};
}
