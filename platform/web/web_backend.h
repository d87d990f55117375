// The browser backend on Emscripten: a canvas with a WebGL 1 context, the
// page's key, mouse, focus and size events turned into the window messages
// of the shared handler, the Gamepad API as joystick 0, Web Audio fed by the
// mixer, and a loop of one turn per animation frame. The rest of the
// platform contract is in platform/platform.h; files come from Emscripten's
// in-memory file system, which the page fills (platform/web/page.js).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

// The page's canvas, as html5.h names elements.
extern const char* const CanvasSelector;

// A WebGL 1 context on the canvas, made current; false when the browser
// has none.
bool createWebGLContext();

// What the message handler asks of the page.
class WebWindowPlatform final : public WindowPlatform {
public:
    void toggleFullScreen() override;
    // The page listens for moves and releases on the whole window, so a
    // drag that leaves the canvas is followed as a captured mouse is.
    void setMouseCapture() override {}
    void releaseMouseCapture() override {}
    void probeJoystick() override;
    // A page is never closed from the inside: the loop runs until it goes.
    void postQuit() override {}
};

// Registers the page's event callbacks, which hand each event to the shared
// message handler as it comes (the browser delivers them between animation
// frames, so each is handled before the next loop turn). Sends the first
// size message.
void listenToPage(WebWindowPlatform& platform);

// Fits the canvas's drawing buffer to its size on the page and sends it as
// a size message.
void sendCanvasSize(WebWindowPlatform& platform);

// Web Audio: the first key or click of the page resumes the audio context,
// which browsers start suspended. Buffers' worth (framesPerBuffer frames)
// mixed since the page started.
void resumeAudio();
int64_t audioBuffersMixed();

// The level running in the page: stops the one that runs, if any, and
// starts the World from these files. False when the level cannot be used:
// nothing runs then, and failureMessage() is the one line the desktop game
// prints for it (also written to standard error, the browser's console).
bool playLevel(const std::string& level, const std::string& music);
// Stops the running level, if any, closing its files.
void stopLevel();
bool levelRunning();
const std::string& failureMessage();
// The game's one-line notes since the level started (no music, a player
// left out), for the page's message line.
const std::vector<std::string>& gameNotes();

// What holds the game still for the page: while any lasts, the game is
// paused (no steps, the sound held) and a lost context draws nothing.
enum PageHold : uint32_t {
    PageHoldHidden = 1,       // the tab is in the background
    PageHoldContextLost = 2,  // the browser took the WebGL context away
};
void holdGameForPage(uint32_t reason, bool on);
uint32_t pageHolds();

// F12 and the page's button: the next picture drawn is downloaded as
// kestrune-NNNN.png.
void askForPicture();
// Loop turns that drew a picture since the page started.
int64_t picturesDrawn();
