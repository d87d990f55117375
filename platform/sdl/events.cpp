// SDL events as window messages: keys (with Alt held they are system keys,
// as on Windows), mouse, focus, size, joystick devices and the quit request.
#include "platform/sdl/sdl_backend.h"

#include "app/joystick_source.h"

namespace {

constexpr uint32_t VirtualKeyAlt = 0x12;
constexpr uint32_t VirtualKeyF10 = 0x79;

void send(SdlWindowPlatform& platform, uint32_t kind, uint64_t wParam = 0, uint32_t lParam = 0) {
    handleWindowMessage(WindowMessage{kind, wParam, lParam}, platform);
}

// Alt and F10 count as system keys by their own code, so releasing Alt stays a system key-up even
// when the modifier state no longer shows it. A key without a virtual code is still sent, as 0.
void keyEvent(const SDL_KeyboardEvent& key, SdlWindowPlatform& platform) {
    uint32_t virtualKey = virtualKeyForSdl(key.keysym.sym);
    bool system = (key.keysym.mod & KMOD_ALT) || virtualKey == VirtualKeyAlt || virtualKey == VirtualKeyF10;
    bool down = key.type == SDL_KEYDOWN;
    uint32_t kind = down ? (system ? WmSysKeyDown : WmKeyDown) : (system ? WmSysKeyUp : WmKeyUp);
    send(platform, kind, virtualKey, key.repeat ? KeyWasDown : 0);
}

void buttonEvent(const SDL_MouseButtonEvent& button, SdlWindowPlatform& platform) {
    // Down, up and double click for left, right and middle, in that order.
    static constexpr uint32_t kinds[3][3] = {
        {WmLButtonDown, WmLButtonUp, WmLButtonDblClk},
        {WmRButtonDown, WmRButtonUp, WmRButtonDblClk},
        {WmMButtonDown, WmMButtonUp, WmMButtonDblClk},
    };
    int which = button.button == SDL_BUTTON_LEFT     ? 0
                : button.button == SDL_BUTTON_RIGHT  ? 1
                : button.button == SDL_BUTTON_MIDDLE ? 2
                                                     : -1;
    // Side buttons have no row in the table; going on would index it with -1.
    if (which < 0) return;
    // Every second click of a run is the double click, as the window system counts them.
    int action = button.type == SDL_MOUSEBUTTONUP                 ? 1
                 : (button.clicks >= 2 && button.clicks % 2 == 0) ? 2
                                                                  : 0;
    // The second press of a quick right-button run has which 1 and clicks 2, so kinds[1][2] sends
    // the double click in place of a plain down. A third press is a plain down again, a fourth a
    // double click.
    send(platform, kinds[which][action], 0, packWords(button.x, button.y));
}

void windowEvent(const SDL_WindowEvent& event, SdlWindowPlatform& platform) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: send(platform, WmActivate, 1); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: send(platform, WmActivate, 0); break;
        // SDL sends this for a resize by the user and for one made by the program, so both arrive
        // here.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            sendWindowSize(SDL_GetWindowFromID(event.windowID), platform);
            break;
        default: break;
    }
}

}  // namespace

// Sends the size in pixels of the drawable, which can exceed the window's own size on a
// high-density display; the window size stands in when the drawable has none. A window ID that SDL
// no longer knows gives null, and nothing is sent.
void sendWindowSize(SDL_Window* window, SdlWindowPlatform& platform) {
    if (!window) return;
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    if (width <= 0 || height <= 0) SDL_GetWindowSize(window, &width, &height);
    send(platform, WmSize, 0, packWords(width, height));
}

// Audio device changes go straight to the audio code; the other handled events become window
// messages. An event type without a case is dropped.
void dispatchSdlEvent(const SDL_Event& event, SdlWindowPlatform& platform) {
    switch (event.type) {
        case SDL_QUIT:  // the window closed, SIGINT or SIGTERM
            send(platform, WmDestroy);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: keyEvent(event.key, platform); break;
        case SDL_MOUSEMOTION:
            send(platform, WmMouseMove, 0, packWords(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: buttonEvent(event.button, platform); break;
        case SDL_WINDOWEVENT: windowEvent(event.window, platform); break;
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED: send(platform, WmDeviceChange); break;
        case SDL_AUDIODEVICEADDED:
        case SDL_AUDIODEVICEREMOVED: audioDeviceEvent(event.adevice); break;
        default: break;
    }
}

// SDL's window flags decide the direction, so no separate full-screen state has to be kept in
// step. Leaving full screen comes before the size and position, which are meant for the plain
// window.
void SdlWindowPlatform::toggleFullScreen() {
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, windowedWidth, windowedHeight);
        SDL_SetWindowPosition(window, windowedX, windowedY);
        return;
    }
    // Read before the switch: afterwards SDL could report the full-screen placement, and the way
    // back would be lost.
    SDL_GetWindowPosition(window, &windowedX, &windowedY);
    SDL_GetWindowSize(window, &windowedWidth, &windowedHeight);
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Acts on the current GL context, so one must be current before the call.
void SdlWindowPlatform::setVsync(bool on) {
    if (on)
        enableVsync(SDL_GL_SetSwapInterval);
    else
        SDL_GL_SetSwapInterval(0);
}

// In full screen this answers with what toggleFullScreen saved, so the settings keep the window's
// placement and not the display's.
void SdlWindowPlatform::windowedPlacement(int& x, int& y, int& width, int& height) const {
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) {
        x = windowedX, y = windowedY, width = windowedWidth, height = windowedHeight;
        return;
    }
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &width, &height);
}

void SdlWindowPlatform::setMouseCapture() { SDL_CaptureMouse(SDL_TRUE); }

void SdlWindowPlatform::releaseMouseCapture() { SDL_CaptureMouse(SDL_FALSE); }

// The leading :: picks the free function; the plain name would find this member, which takes no
// argument.
void SdlWindowPlatform::probeJoystick() { ::probeJoystick(platformJoystick()); }

// With a null event SDL leaves what arrived in the queue, so the main loop's next poll still gets
// it.
void waitWhilePaused(int timeoutMs) { SDL_WaitEventTimeout(nullptr, timeoutMs); }
