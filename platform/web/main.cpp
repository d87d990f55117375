// The browser backend's entry and loop: the WebGL context, the game started
// with this backend's services, and one loop turn per animation frame. The
// page calls main once the demo's files are in place (platform/web/page.js);
// a level the player drops on the page later replaces the running one
// (playLevel). The page holds the game still while the tab is hidden or the
// WebGL context is lost, and lets it go on when both are over.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/menu.h"
#include "app/pause.h"
#include "app/settings.h"
#include "platform/web/web_backend.h"
#include "render/gl.h"

namespace {

WebWindowPlatform platform;
bool running = false;
int64_t pictures = 0;
std::string failure;
std::vector<std::string> notes;

uint32_t holds = 0;         // PageHold bits
bool pausedByPage = false;  // the holds paused the game, so their end resumes it
bool pictureAsked = false;

void fail(const std::string& message) {
    failure = message;
    std::fprintf(stderr, "%s\n", message.c_str());
}

// The game's one-line notes (no music, a player left out) go to the page's
// message line as well as to the browser's console.
void note(const std::string& line) {
    notes.push_back(line);
    std::fprintf(stderr, "%s\n", line.c_str());
}

// The drawing buffer holds the picture until the animation frame's callback
// returns, so it is taken right after it was drawn.
// JavaScript, not C++: clang-format would break it.
// clang-format off
EM_JS(void, downloadPicture, (), {
    var canvas = document.querySelector('#canvas');
    var number = Module.kestrunePictures = (Module.kestrunePictures || 0) + 1;
    canvas.toBlob(function (blob) {
        if (!blob) return;
        var link = document.createElement('a');
        link.href = URL.createObjectURL(blob);
        link.download = 'kestrune-' + String(number - 1).padStart(4, '0') + '.png';
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    }, 'image/png');
});
// clang-format on

// A page has no pending messages to hand over here: the browser runs the
// event callbacks between frames, so the turn is the frame half alone. No
// picture is drawn into a lost context.
void loopTurn() {
    if (!running || !runGameTurn() || (holds & PageHoldContextLost)) return;
    drawGamePicture();
    platformSwapBuffers();
    ++pictures;
    if (pictureAsked) {
        pictureAsked = false;
        downloadPicture();
    }
}

// Without a level the canvas shows black, not the last picture of the old one.
void clearCanvas() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The game is paused while any hold lasts; a pause the player made stays.
void applyHolds() {
    if (!running) return;
    if (holds && !gamePaused()) {
        toggleGamePause();
        pausedByPage = true;
    } else if (!holds && pausedByPage) {
        pausedByPage = false;
        if (gamePaused()) toggleGamePause();
    }
}

// Returning true lets the browser give the context back later.
EM_BOOL contextLost(int, const void*, void*) {
    holdGameForPage(PageHoldContextLost, true);
    return EM_TRUE;
}

// Everything the GPU held is gone: it is built again from the level in memory.
EM_BOOL contextRestored(int, const void*, void*) {
    std::string message;
    if (running && !renewGpuObjects(message)) {
        stopLevel();
        fail(message);
    }
    holdGameForPage(PageHoldContextLost, false);
    wantPausedPicture();  // a paused game shows its picture again at once
    return EM_TRUE;
}

}  // namespace

bool playLevel(const std::string& level, const std::string& music) {
    stopLevel();
    failure.clear();
    notes.clear();
    GameServices services = platformServices();
    services.shaderLanguage = ShaderLanguageGlslEs100;
    services.report = note;
    GameOptions options;
    options.levelPath = level;
    options.musicPath = music;
    std::string message;
    if (!startGame(services, options, message)) {
        fail(message);
        clearCanvas();
        return false;
    }
    running = true;
    pausedByPage = false;
    applyHolds();
    return true;
}

void stopLevel() {
    if (!running) return;
    running = false;
    stopGame();
    resetGamePause();
}

void holdGameForPage(uint32_t reason, bool on) {
    holds = on ? holds | reason : holds & ~reason;
    applyHolds();
}

uint32_t pageHolds() { return holds; }

void askForPicture() { pictureAsked = true; }

bool levelRunning() { return running; }

const std::string& failureMessage() { return failure; }

const std::vector<std::string>& gameNotes() { return notes; }

int64_t picturesDrawn() { return pictures; }

int main() {
    if (!createWebGLContext()) {
        fail("Kestrune: this browser gives the page no WebGL, cannot draw the game");
        return 1;
    }
    emscripten_set_webglcontextlost_callback(CanvasSelector, nullptr, EM_TRUE, contextLost);
    emscripten_set_webglcontextrestored_callback(CanvasSelector, nullptr, EM_TRUE, contextRestored);
    playLevel("LEVEL2_DEMO.PHD", "05.ogg");  // a failure is shown by the page
    // The page has put the player's folders back from its storage by now;
    // a line of the settings that cannot be used is one of the notes.
    loadPlayerSettings(note);
    listenToPage(platform);
    emscripten_set_main_loop(loopTurn, 0, false);
    return 0;
}
