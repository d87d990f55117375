// What the page calls in the game: start a level it has written into the
// file system, and read how the game is doing (the page's message line, and
// the tests' view of the player, the camera and the sound).
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

#include "app/menu.h"
#include "app/pause.h"
#include "camera/camera.h"
#include "entity/world.h"
#include "platform/web/web_backend.h"
#include "player/player_actor.h"

namespace {

std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;  // one line: no control characters
        out += c;
    }
    return out + "\"";
}

std::string pointJson(vec3 v) {
    char text[96];
    std::snprintf(text, sizeof text, "[%.3f,%.3f,%.3f]", v.x, v.y, v.z);
    return text;
}

std::string playerJson() {
    World* world = levelRunning() ? gameWorld() : nullptr;
    if (!world || !world->player) return "null";
    const PlayerActor& p = *world->player;
    return "{\"pos\":" + pointJson(p.position) + ",\"room\":" + std::to_string(p.item().room) + "}";
}

std::string cameraJson() {
    World* world = levelRunning() ? gameWorld() : nullptr;
    Camera* camera = world ? worldCamera(*world) : nullptr;
    return camera ? pointJson(camera->position) : "null";
}

}  // namespace

// 1 when the level runs, 0 when it cannot be used (see webStatus's message).
extern "C" EMSCRIPTEN_KEEPALIVE int webPlayLevel(const char* level, const char* music) {
    return playLevel(level, music) ? 1 : 0;
}

// Before the page writes new files: none of the running level's stays open.
extern "C" EMSCRIPTEN_KEEPALIVE void webStopLevel() { stopLevel(); }

// The tab went to the background (1) or came back (0).
extern "C" EMSCRIPTEN_KEEPALIVE void webSetHidden(int hidden) {
    holdGameForPage(PageHoldHidden, hidden != 0);
}

// Leaving full screen opens the pause menu: in full screen Esc is the
// browser's key to leave it, and the player who pressed it wanted the menu.
extern "C" EMSCRIPTEN_KEEPALIVE void webLeftFullScreen() {
    if (levelRunning() && !menuOpen()) openMenu();
}

// The page's button for a picture, as F12.
extern "C" EMSCRIPTEN_KEEPALIVE void webAskForPicture() { askForPicture(); }

// One JSON object: running, paused, the pause menu open, what holds it
// still for the page (1 the tab is hidden, 2 the context is lost), pictures
// drawn, sound buffers mixed, the message of the last level that could not
// be used, the game's notes, the player and the eye.
extern "C" EMSCRIPTEN_KEEPALIVE const char* webStatus() {
    static std::string status;
    std::string noteList;
    for (const std::string& line : gameNotes()) noteList += (noteList.empty() ? "" : ",") + jsonText(line);
    status = "{\"running\":" + std::string(levelRunning() ? "true" : "false") +
             ",\"paused\":" + std::string(levelRunning() && gamePaused() ? "true" : "false") +
             ",\"menu\":" + std::string(levelRunning() && menuOpen() ? "true" : "false") +
             ",\"holds\":" + std::to_string(pageHolds()) +
             ",\"pictures\":" + std::to_string(picturesDrawn()) +
             ",\"audioBuffers\":" + std::to_string(audioBuffersMixed()) +
             ",\"message\":" + jsonText(failureMessage()) + ",\"notes\":[" + noteList + "]" +
             ",\"player\":" + playerJson() + ",\"camera\":" + cameraJson() + "}";
    return status.c_str();
}
