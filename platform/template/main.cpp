// The template backend's process entry and loop: the game started with this
// backend's services, a loop of no turns, the game stopped.
#include <cstdio>
#include <string>

#include "platform/template/template_backend.h"

int main() {
    // Here: create the window and its OpenGL 2.0 context and make it current.
    TemplateWindow window;
    GameServices services = platformServices();
    services.showWindow = [] {};  // show the window
    std::string message;
    if (!startGame(services, GameOptions{}, message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    window.postQuit();  // the template plays no turns
    while (!window.quit) {
        // Hand one pending event to handleWindowMessage(message, window) and
        // go round again; otherwise play a turn:
        reloadLevelIfChanged();  // kestrune --watch: the level file rebuilt
        if (!runGameTurn()) continue;
        drawGamePicture();
        platformSwapBuffers();
    }
    stopGame();
    // Here: release the GL context and the window.
    return 0;
}
