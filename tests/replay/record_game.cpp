// The game played as a person plays it, for the replay tests: the real game
// (app/game.h over the headless backend's offscreen GL and paced sound)
// driven through window messages, with an uneven clock like a real loop's,
// the demo's route on the keys, a mouse orbit, slow motion, F8 to record a
// replay, F5 and F9 to save and load in the middle of it, F2 to restart
// later, and the last game kept. It writes the trace of every turn that ran steps, which
// kestrune-run --replay must give again from the recordings.
//   record-game FOLDER ROUTE   (FOLDER holds LEVEL2_DEMO.PHD and 05.ogg)
// Writes into FOLDER: game.jsonl (every turn), keyed.jsonl (the turns F8
// recorded), last.png (the last picture, 320x180), and the player's data
// folder data/kestrune with last-game.kreplay and replay-0000.kreplay.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/game_internals.h"
#include "app/input.h"
#include "app/replay.h"
#include "app/window_messages.h"
#include "core/frame_state.h"
#include "core/input_state.h"
#include "entity/world.h"
#include "platform/headless/headless.h"
#include "platform/headless/input_script.h"
#include "render/screenshot.h"
#include "tools/run/trace.h"

namespace {

constexpr int32_t Width = 320, Height = 180;
// The route plays as written until the dart corridor; what a player does
// besides (and the game's keys) starts there, so that the recordings hold
// darts in flight and a load among them.
constexpr int32_t Darts = 3300;
constexpr int32_t Turns = Darts + 1500;
constexpr uint32_t VirtualKeyF8 = 0x77;  // the replay key

// A loop's clock advances unevenly: frames of 16 to 50 ms, 33 on average,
// and now and then a hitch of a quarter second; up to the darts it keeps the
// runner's even 33 ms, which the route is timed to.
uint32_t turnMilliseconds(int32_t turn) {
    static const uint32_t pattern[] = {20, 46, 33, 33, 16, 50, 30, 36};
    if (turn < Darts) return 33;
    return turn % 250 == 0 ? 250 : pattern[turn % 8];
}

class QuietPlatform final : public WindowPlatform {
public:
    void toggleFullScreen() override {}
    void setMouseCapture() override {}
    void releaseMouseCapture() override {}
    void probeJoystick() override {}
    void postQuit() override {}
};

QuietPlatform platform;

void send(uint32_t kind, uint64_t wParam, uint32_t lParam = 0) {
    handleWindowMessage(WindowMessage{kind, wParam, lParam}, platform);
}

void pressKey(uint64_t virtualKey) {
    send(WmKeyDown, virtualKey);
    send(WmKeyUp, virtualKey);
}

uint32_t mouseWords() {
    return packWords(static_cast<int32_t>(InputState.mousePos.x),
                     static_cast<int32_t>(InputState.mousePos.y));
}

// A script event as the window system would deliver it.
void deliver(const InputEvent& e) {
    bool down = e.kind == InputEvent::Press;
    if (e.kind == InputEvent::Mouse) {
        send(WmMouseMove, 0, packWords(static_cast<int32_t>(e.x), static_cast<int32_t>(e.y)));
    } else if (e.kind == InputEvent::Stick) {
        applyInputEvent(e);  // a stick is no window message
    } else if (e.code >= KeyLeft && e.code <= KeyZ) {
        send(down ? WmKeyDown : WmKeyUp, VirtualKeyTable[e.code - 1]);
    } else if (e.code == MouseRight) {
        send(down ? WmRButtonDown : WmRButtonUp, 0, mouseWords());
    } else if (e.code == MouseLeft) {
        send(down ? WmLButtonDown : WmLButtonUp, 0, mouseWords());
    }
}

// The route, and on top of it what a player does besides: look around with
// the mouse, hold R a while, and the keys of the game itself.
std::vector<InputEvent> playedInput(const std::string& routePath) {
    std::ifstream in(routePath);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<InputEvent> events;
    std::string message;
    if (!parseInputScript(text.str(), events, message))
        std::fprintf(stderr, "record-game: %s\n", message.c_str());
    auto add = [&](int32_t turn, InputEvent::Kind kind, KeyCode code, float x = 0, float y = 0) {
        events.push_back(InputEvent{kind, Darts + turn, code, x, y});
    };
    add(60, InputEvent::Mouse, KeyNone, 160, 90);
    add(61, InputEvent::Press, MouseRight);
    for (int32_t t = 62; t < 90; ++t)
        add(t, InputEvent::Mouse, KeyNone, 160.0f + 3.0f * (t - 61), 90.0f - (t - 61));
    add(90, InputEvent::Release, MouseRight);
    add(200, InputEvent::Press, KeyR);
    add(230, InputEvent::Release, KeyR);
    add(640, InputEvent::Stick, KeyNone, 0.6f, -0.4f);
    add(660, InputEvent::Stick, KeyNone, 0.0f, 0.0f);
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.turn < b.turn; });
    return events;
}

// The game's own keys, by turn.
void gameKeys(int32_t turn) {
    turn -= Darts;
    if (turn == 300 || turn == 1100) pressKey(VirtualKeyF8);  // start, stop
    if (turn == 700) pressKey(0x74);                          // F5
    if (turn == 1000) pressKey(0x78);                         // F9: back to turn 700's state
    if (turn == 1300) pressKey(0x71);                         // F2: the level again from its start
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: record-game FOLDER ROUTE\n");
        return 2;
    }
    std::string folder = std::filesystem::absolute(argv[1]).string();
    setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    std::vector<InputEvent> events = playedInput(argv[2]);

    OffscreenGL gl;
    std::string message;
    if (!gl.open(Width, Height, message)) {
        std::fprintf(stderr, "record-game: no offscreen GL: %s\n", message.c_str());
        return 1;
    }
    setHeadlessClock(0);
    GameServices services = platformServices();
    services.joystick = nullptr;
    GameOptions options;
    options.levelPath = folder + "/LEVEL2_DEMO.PHD";
    options.musicPath = folder + "/05.ogg";
    keepLastGame = true;
    if (!startGame(services, options, message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    send(WmSize, 0, packWords(Width, Height));

    std::FILE* all = std::fopen((folder + "/game.jsonl").c_str(), "wb");
    std::FILE* keyed = std::fopen((folder + "/keyed.jsonl").c_str(), "wb");
    uint32_t now = 0;
    size_t next = 0;
    for (int32_t turn = 1; turn <= Turns; ++turn) {
        for (; next < events.size() && events[next].turn <= turn; ++next) deliver(events[next]);
        gameKeys(turn);
        now += turnMilliseconds(turn);
        setHeadlessClock(now);
        int64_t before = gameTurnCount();
        bool drawn = runGameTurn();
        if (drawn) {
            drawGamePicture();
            platformSwapBuffers();
        }
        paceAudio(now * 0.001);
        if (gameTurnCount() == before) continue;
        std::string line = traceLine(*gameWorld(), static_cast<int32_t>(gameTurnCount())) + "\n";
        std::fputs(line.c_str(), all);
        if (turn >= Darts + 300 && turn < Darts + 1100) std::fputs(line.c_str(), keyed);
    }
    bool pictured = writePng(readPicture(Width, Height), folder + "/last.png");
    stopGame();
    bool closed = std::fclose(all) == 0 && std::fclose(keyed) == 0;
    return pictured && closed ? 0 : 1;
}
