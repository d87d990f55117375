// The page's events as window messages: keys (with Alt held they are system
// keys, as on Windows), the mouse on the canvas, focus, size and gamepads
// coming and going. A key or a click also resumes the audio context. F12
// downloads the picture (the page has no folder of the player's to write
// into). With the page's mouse look on, the locked pointer orbits the camera
// as a drag with the right button does.
#include <emscripten/em_js.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/bindings.h"
#include "app/input.h"
#include "platform/web/web_backend.h"

namespace {

constexpr uint32_t VirtualKeyAlt = 0x12;
constexpr uint32_t VirtualKeyF10 = 0x79;
constexpr uint32_t VirtualKeyF12 = 0x7B;

// The locked pointer's own place: it starts at the canvas's middle and
// moves by what the mouse moves; a drag this far from where it started
// starts again there, so the place stays inside the messages' 16 bits.
struct LockedPointer {
    bool locked = false;
    int32_t x = 0, y = 0;
    int32_t startX = 0, startY = 0;
};
LockedPointer pointer;
constexpr int32_t LockedDragReach = 8000;

void send(WebWindowPlatform& platform, uint32_t kind, uint64_t wParam = 0, uint32_t lParam = 0) {
    handleWindowMessage(WindowMessage{kind, wParam, lParam}, platform);
}

WebWindowPlatform& platformOf(void* userData) { return *static_cast<WebWindowPlatform*>(userData); }

// A browser's keyCode is the Windows virtual-key code for every key of the
// game's table (letters, digits, arrows, Space, Enter, Escape, Shift, Ctrl, Alt).
EM_BOOL keyEvent(int type, const EmscriptenKeyboardEvent* key, void* userData) {
    auto virtualKey = static_cast<uint32_t>(key->keyCode);
    bool system = key->altKey || virtualKey == VirtualKeyAlt || virtualKey == VirtualKeyF10;
    bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    uint32_t kind = down ? (system ? WmSysKeyDown : WmKeyDown) : (system ? WmSysKeyUp : WmKeyUp);
    if (down) resumeAudio();
    if (virtualKey == VirtualKeyF12) {
        if (down && !key->repeat) askForPicture();
        return EM_TRUE;
    }
    send(platformOf(userData), kind, virtualKey, key->repeat ? KeyWasDown : 0);
    // The game's keys (those of its table and those bound to its controls,
    // F5 and F12 among them) and the system keys do not scroll the page or
    // open its menus; other keys, and anything with Ctrl or Meta held (the
    // browser's own shortcuts), keep their meaning in the page.
    if (key->ctrlKey || key->metaKey) return EM_FALSE;
    return system || keyBound(virtualKey) || keyCodeForVirtualKey(virtualKey) != KeyNone;
}

// The drawing buffer's pixel under a point of the page, packed as the mouse
// messages carry it; outside the canvas it runs negative or past its size,
// as a captured mouse does.
// JavaScript, not C++: clang-format would break it.
// clang-format off
EM_JS(uint32_t, canvasPixel, (int32_t clientX, int32_t clientY), {
    var canvas = document.querySelector('#canvas');
    var box = canvas.getBoundingClientRect();
    var x = Math.floor((clientX - box.left) * canvas.width / (box.width || 1));
    var y = Math.floor((clientY - box.top) * canvas.height / (box.height || 1));
    return ((x & 0xFFFF) | ((y & 0xFFFF) << 16)) >>> 0;
});
// clang-format on

uint32_t canvasPoint(const EmscriptenMouseEvent& mouse) {
    return canvasPixel(static_cast<int32_t>(mouse.clientX), static_cast<int32_t>(mouse.clientY));
}

// Down and up for left, right and middle (DOM buttons 0, 2, 1). A second
// click counts as a press, as a double click does.
EM_BOOL buttonEvent(int type, const EmscriptenMouseEvent* mouse, void* userData) {
    static constexpr uint32_t kinds[3][2] = {
        {WmLButtonDown, WmLButtonUp}, {WmMButtonDown, WmMButtonUp}, {WmRButtonDown, WmRButtonUp}};
    if (mouse->button > 2) return EM_FALSE;
    if (pointer.locked && mouse->button == 2) return EM_TRUE;  // the lock holds the right button already
    bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    if (down) resumeAudio();
    send(platformOf(userData), kinds[mouse->button][down ? 0 : 1], 0, canvasPoint(*mouse));
    return down;  // a release anywhere leaves the page's own clicks alone
}

void lockedDrag(WebWindowPlatform& platform, bool holding) {
    send(platform, holding ? WmRButtonDown : WmRButtonUp, 0, packWords(pointer.x, pointer.y));
}

EM_BOOL moveEvent(int, const EmscriptenMouseEvent* mouse, void* userData) {
    if (!pointer.locked) {
        send(platformOf(userData), WmMouseMove, 0, canvasPoint(*mouse));
        return EM_FALSE;
    }
    double ratio = emscripten_get_device_pixel_ratio();
    pointer.x += static_cast<int32_t>(std::lround(mouse->movementX * ratio));
    pointer.y += static_cast<int32_t>(std::lround(mouse->movementY * ratio));
    send(platformOf(userData), WmMouseMove, 0, packWords(pointer.x, pointer.y));
    bool far = std::abs(pointer.x - pointer.startX) > LockedDragReach ||
               std::abs(pointer.y - pointer.startY) > LockedDragReach;
    if (far) {
        lockedDrag(platformOf(userData), false);
        pointer.x = pointer.startX;
        pointer.y = pointer.startY;
        lockedDrag(platformOf(userData), true);
    }
    return EM_TRUE;
}

// The page asks for the lock on a click when its mouse look is on; the
// browser gives it, or takes it back on Esc.
EM_BOOL pointerLockEvent(int, const EmscriptenPointerlockChangeEvent* change, void* userData) {
    bool locked = change->isActive && std::string(change->id) == "canvas";
    if (locked == pointer.locked) return EM_FALSE;
    if (!locked) lockedDrag(platformOf(userData), false);
    pointer.locked = locked;
    if (locked) {
        int width = 0, height = 0;
        emscripten_get_canvas_element_size(CanvasSelector, &width, &height);
        pointer.startX = pointer.x = width / 2;
        pointer.startY = pointer.y = height / 2;
        lockedDrag(platformOf(userData), true);
    }
    return EM_FALSE;
}

EM_BOOL focusEvent(int type, const EmscriptenFocusEvent*, void* userData) {
    send(platformOf(userData), WmActivate, type == EMSCRIPTEN_EVENT_FOCUS ? 1 : 0);
    return EM_FALSE;
}

EM_BOOL sizeEvent(int, const EmscriptenUiEvent*, void* userData) {
    sendCanvasSize(platformOf(userData));
    return EM_FALSE;
}

EM_BOOL gamepadEvent(int, const EmscriptenGamepadEvent*, void* userData) {
    send(platformOf(userData), WmDeviceChange);
    return EM_FALSE;
}

}  // namespace

void sendCanvasSize(WebWindowPlatform& platform) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(CanvasSelector, &cssWidth, &cssHeight);
    double ratio = emscripten_get_device_pixel_ratio();
    int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    emscripten_set_canvas_element_size(CanvasSelector, width, height);
    send(platform, WmSize, 0, packWords(width, height));
}

void listenToPage(WebWindowPlatform& platform) {
    void* me = &platform;
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, me, EM_TRUE, keyEvent);
    emscripten_set_keyup_callback(window, me, EM_TRUE, keyEvent);
    // Presses count on the canvas only; moves and releases anywhere.
    emscripten_set_mousedown_callback(CanvasSelector, me, EM_TRUE, buttonEvent);
    emscripten_set_mouseup_callback(window, me, EM_TRUE, buttonEvent);
    emscripten_set_mousemove_callback(window, me, EM_TRUE, moveEvent);
    emscripten_set_focus_callback(window, me, EM_TRUE, focusEvent);
    emscripten_set_blur_callback(window, me, EM_TRUE, focusEvent);
    emscripten_set_resize_callback(window, me, EM_TRUE, sizeEvent);
    emscripten_set_gamepadconnected_callback(me, EM_TRUE, gamepadEvent);
    emscripten_set_gamepaddisconnected_callback(me, EM_TRUE, gamepadEvent);
    emscripten_set_pointerlockchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, me, EM_TRUE,
                                              pointerLockEvent);
    sendCanvasSize(platform);
}

// Alt+Enter: the page's stage (the canvas in its 16:9 frame) fills the
// screen, and back. The browser allows it only inside the key's event, which
// is where the message handler runs.
void WebWindowPlatform::toggleFullScreen() {
    EmscriptenFullscreenChangeEvent status;
    if (emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.isFullscreen) {
        emscripten_exit_fullscreen();
        return;
    }
    emscripten_request_fullscreen("#stage", EM_FALSE);
}

void WebWindowPlatform::probeJoystick() { ::probeJoystick(platformJoystick()); }
