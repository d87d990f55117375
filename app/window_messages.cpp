/*
 * Turns window messages into key states, mouse positions, menu moves and game commands.
 * handleWindowMessage sorts by kind: the switch takes keys, size, pointer and system events, and
 * the table of button messages takes the rest. Key and button presses ask menuOpen first, and an
 * open menu takes them before the game's input sees them. Releases skip that question, so a key
 * held while the menu opens is still let go. Positions are used in two forms: client pixels for
 * the menu's rows, player units for the game.
 */
#include "app/window_messages.h"

#include <algorithm>

#include "app/bindings.h"
#include "app/game_commands.h"
#include "app/input.h"
#include "app/menu.h"
#include "app/menu_view.h"
#include "app/pause.h"
#include "app/settings.h"
#include "core/frame_state.h"

namespace {

constexpr uint64_t VirtualKeyReturn = 0x0D;

// The words are signed, because a captured mouse can lie left of or above the client area: 0xFFF6
// is -10, not 65526.
vec2 clientPosition(uint32_t lParam) {
    auto x = static_cast<int16_t>(lParam & 0xFFFFu);
    auto y = static_cast<int16_t>(lParam >> 16);
    return vec2{static_cast<float>(x), static_cast<float>(y)};
}

vec2 mousePosition(uint32_t lParam) { return mouseInPlayerUnits(clientPosition(lParam)); }

// A code too large for 32 bits becomes 0; cutting it off would turn 0x10000000D into Enter, 0x0D.
uint32_t keyOf(uint64_t wParam) { return wParam > 0xFFFFFFFFull ? 0 : static_cast<uint32_t>(wParam); }

void keyboard(uint64_t virtualKey, bool isDown) { setKeyDown(keyCodeForKey(keyOf(virtualKey)), isDown); }

struct MenuKey {
    uint32_t virtualKey;
    MenuMove move;
};

// The menu's own keys; the keys bound to forward, back, left, right, jump
// and action move in it too.
constexpr MenuKey MenuKeys[] = {
    {0x26, MenuUp},    {0x28, MenuDown},   {0x25, MenuLeft},
    {0x27, MenuRight}, {0x0D, MenuChoose}, {0x1B, MenuBack},
};

struct BoundMove {
    const char* control;
    MenuMove move;
};

constexpr BoundMove BoundMoves[] = {
    {"forward", MenuUp},  {"back", MenuDown},     {"left", MenuLeft}, {"right", MenuRight},
    {"jump", MenuChoose}, {"action", MenuChoose}, {"menu", MenuBack},
};

// The row is used as an index unchecked, so each name in BoundMoves must be one that
// controlForName knows. The bindings are read on each call, so a rebound key counts at once.
bool boundTo(const char* control, uint32_t key) {
    int32_t row = controlForName(control);
    const std::vector<uint32_t>& keys = currentBindings()[static_cast<size_t>(row)].keys;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The move a key makes in the menu, if any.
bool menuMoveOf(uint32_t key, MenuMove& move) {
    // The menu's own keys are tried first, so no binding can take them away: 0x26 moves up even
    // when it is bound to back.
    for (const MenuKey& k : MenuKeys)
        if (k.virtualKey == key) {
            move = k.move;
            return true;
        }
    for (const BoundMove& bound : BoundMoves)
        if (boundTo(bound.control, key)) {
            move = bound.move;
            return true;
        }
    return false;
}

// Held, a key goes on moving through the rows and values; choosing, going
// back and binding take a fresh press.
void menuKeyPressed(uint32_t key, bool repeat) {
    // A waiting binding takes the key before anything else, so the screenshot key or Esc reaches
    // bindMenuKey too. Repeats are dropped, or the key still held from choosing the row would bind
    // itself.
    if (menuWaitsForBinding()) {
        if (!repeat) bindMenuKey(key);
        return;
    }
    if (!repeat && commandForKey(key) == CommandScreenshot) runGameCommand(CommandScreenshot);
    MenuMove move = MenuBack;
    if (!menuMoveOf(key, move)) return;
    if (!repeat || move == MenuUp || move == MenuDown || move == MenuLeft || move == MenuRight)
        moveInMenu(move);
}

void keyPressed(const WindowMessage& message) {
    bool repeat = message.lParam & KeyWasDown;
    uint32_t key = keyOf(message.wParam);
    if (menuOpen()) {
        menuKeyPressed(key, repeat);
        return;
    }
    // A repeat sets the key down again, which changes nothing, but the command runs only on the
    // fresh press.
    keyboard(message.wParam, true);
    if (!repeat) runGameCommand(commandForKey(key));
}

void mouseButton(int32_t code, bool isDown, uint32_t lParam, WindowPlatform& platform) {
    // With the menu open a press goes no further than this block, and only the left button does
    // anything. A release passes on to clear the button and end the capture begun by its press.
    if (menuOpen() && isDown) {
        if (code == MouseLeft) {
            vec2 at = clientPosition(lParam);
            clickMenuRow(menuRowAt(layoutMenu(menuView(), windowWidth, windowHeight), at.x, at.y));
        }
        return;
    }
    setControlValue(code, mousePosition(lParam));
    setKeyDown(code, isDown);
    if (isDown)
        platform.setMouseCapture();
    else
        platform.releaseMouseCapture();
}

void mouseMoved(uint32_t lParam) {
    // Kept up to date under the menu as well, so the game has the present position when the menu
    // closes.
    InputState.mousePos = mousePosition(lParam);
    if (!menuOpen()) return;
    vec2 at = clientPosition(lParam);
    pointMenuRow(menuRowAt(layoutMenu(menuView(), windowWidth, windowHeight), at.x, at.y));
}

struct ButtonMessage {
    uint32_t kind;
    int32_t code;
    bool isDown;
};

// A double click counts as a press.
constexpr ButtonMessage ButtonMessages[] = {
    {WmLButtonDown, MouseLeft, true},     {WmLButtonUp, MouseLeft, false},
    {WmLButtonDblClk, MouseLeft, true},   {WmRButtonDown, MouseRight, true},
    {WmRButtonUp, MouseRight, false},     {WmRButtonDblClk, MouseRight, true},
    {WmMButtonDown, MouseMiddle, true},   {WmMButtonUp, MouseMiddle, false},
    {WmMButtonDblClk, MouseMiddle, true},
};

}  // namespace

WindowMessageResult handleWindowMessage(const WindowMessage& message, WindowPlatform& platform) {
    wantPausedPicture();
    switch (message.kind) {
        case WmDestroy: platform.postQuit(); return {true, 0};
        case WmSize:
            // Sizes are read unsigned, unlike mouse positions: 0x02D00500 is 1280 wide and 720
            // high.
            windowWidth = static_cast<int32_t>(message.lParam & 0xFFFFu);
            windowHeight = static_cast<int32_t>(message.lParam >> 16);
            return {true, 0};
        case WmActivate: clearInputOnActivation(); return {true, 0};
        case WmKeyDown: keyPressed(message); return {true, 0};
        // Alt may go down or up while a key is held, so its release can arrive as either kind;
        // both clear it.
        case WmKeyUp:
        case WmSysKeyUp: keyboard(message.wParam, false); return {true, 0};
        case WmSysKeyDown:
            // Alt+Enter toggles full screen on every message, repeats included,
            // and leaves the Enter flag alone.
            if (message.wParam == VirtualKeyReturn)
                toggleGameFullScreen(platform);
            else
                keyboard(message.wParam, true);
            return {true, 0};
        case WmChar:
        case WmSysChar: return {true, 0};
        case WmMouseMove: mouseMoved(message.lParam); return {true, 0};
        case WmDeviceChange: platform.probeJoystick(); return {true, 1};
        default: break;
    }
    for (const ButtonMessage& button : ButtonMessages) {
        if (button.kind != message.kind) continue;
        mouseButton(button.code, button.isDown, message.lParam, platform);
        return {true, 0};
    }
    // Not handled: the backend's default handling applies.
    return {};
}

// The setting is flipped, not read back from the window, so the two must agree before the call. It
// changes in memory only; saving is left to others.
void toggleGameFullScreen(WindowPlatform& platform) {
    platform.toggleFullScreen();
    currentSettings().fullScreen = !currentSettings().fullScreen;
}
