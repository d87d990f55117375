// The browser backend's entry and loop: the WebGL context, the game started
// with this backend's services, and one loop turn per animation frame. The
// page calls main once the demo's files are in place (platform/web/page.js);
// a level the player drops on the page later replaces the running one
// (playLevel).
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

#include "platform/web/web_backend.h"
#include "render/gl.h"

namespace {

WebWindowPlatform platform;
bool running = false;
int64_t pictures = 0;
std::string failure;

void fail(const std::string& message) {
    failure = message;
    std::fprintf(stderr, "%s\n", message.c_str());
}

// A page has no pending messages to hand over here: the browser runs the
// event callbacks between frames, so the turn is the frame half alone.
void loopTurn() {
    if (!running || !runGameTurn()) return;
    drawGamePicture();
    platformSwapBuffers();
    ++pictures;
}

// Without a level the canvas shows black, not the last picture of the old one.
void clearCanvas() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace

bool playLevel(const std::string& level, const std::string& music) {
    stopLevel();
    failure.clear();
    GameServices services = platformServices();
    services.shaderLanguage = ShaderLanguageGlslEs100;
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
    return true;
}

void stopLevel() {
    if (!running) return;
    running = false;
    stopGame();
}

bool levelRunning() { return running; }

const std::string& failureMessage() { return failure; }

int64_t picturesDrawn() { return pictures; }

int main() {
    if (!createWebGLContext()) {
        fail("Kestrune: this browser gives the page no WebGL, cannot draw the game");
        return 1;
    }
    playLevel("LEVEL2_DEMO.PHD", "05.ogg");  // a failure is shown by the page
    listenToPage(platform);
    emscripten_set_main_loop(loopTurn, 0, false);
    return 0;
}
