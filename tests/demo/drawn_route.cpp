#include "tests/demo/drawn_route.h"

#include <algorithm>
#include <vector>

#include "app/game.h"
#include "core/frame_state.h"
#include "core/input_state.h"
#include "core/math.h"
#include "platform/headless/headless.h"
#include "platform/headless/input_script.h"
#include "render/draw.h"
#include "render/gl.h"
#include "tests/test_main.h"

namespace {

// One context for the process, opened at first use and never destroyed: the
// GL driver's blocks stay reachable for the leak checker.
OffscreenGL* openContext(std::string& why) {
    static OffscreenGL* gl = nullptr;
    static std::string failure;
    if (!gl && failure.empty()) {
        auto* opened = new OffscreenGL;
        if (opened->open(RoutePictureWidth, RoutePictureHeight, failure))
            gl = opened;
        else if (failure.empty())
            failure = "the offscreen context did not open";
    }
    why = failure;
    return gl;
}

bool readEvents(const std::string& script, std::vector<InputEvent>& events, std::string& why) {
    if (!parseInputScript(fileText(script), events, why)) {
        why = script + ": " + why;
        return false;
    }
    // Events of one turn keep their order in the script, as in kestrune-run.
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.turn < b.turn; });
    return true;
}

}  // namespace

std::string demoGlIdentity() {
    std::string why;
    if (!openContext(why)) return "no GL: " + why;
    auto text = [](GLenum name) {
        const char* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s ? s : "?");
    };
    return text(GL_RENDERER) + " | " + text(GL_VERSION);
}

// The loop of kestrune-run without its trace and sound: the same clock
// steps, input events and pictures, so that the pictures are the runner's.
bool drawDemoRoute(
    const std::string& script, int32_t turns, int32_t every, int32_t referenceEvery,
    const std::function<void(int32_t turn, const Picture& picture, const Picture* reference)>& seen,
    std::string& why) {
    std::vector<InputEvent> events;
    if (!openContext(why) || !readEvents(script, events, why)) return false;
    // As in a fresh process: nothing held from an earlier run in this one,
    // and the random numbers from their start (startGame leaves them as they are).
    resetInputState();
    resetFrameState();
    resetRandom();
    windowWidth = RoutePictureWidth;
    windowHeight = RoutePictureHeight;
    uint32_t now = 0;
    setHeadlessClock(now);
    GameServices services = platformServices();
    GameOptions game;
    game.levelPath = DEMO_CONTENT "/LEVEL2_DEMO.PHD";
    game.musicPath = "";  // the music changes no picture
    if (!startGame(services, game, why)) return false;
    const uint32_t turnMs = 33;
    size_t next = 0;
    for (int32_t turn = 1; turn <= turns; ++turn) {
        for (; next < events.size() && events[next].turn <= turn; ++next) applyInputEvent(events[next]);
        now += turnMs;
        setHeadlessClock(now);
        if (!runGameTurn()) continue;
        drawGamePicture();
        if (turn % every == 0) {
            Picture picture = readPicture(RoutePictureWidth, RoutePictureHeight);
            if (referenceEvery > 0 && turn % referenceEvery == 0) {
                // The same moment drawn as the reference pictures were.
                setReferenceDrawing(true);
                drawGamePicture();
                setReferenceDrawing(false);
                Picture reference = readPicture(RoutePictureWidth, RoutePictureHeight);
                seen(turn, picture, &reference);
            } else {
                seen(turn, picture, nullptr);
            }
        }
        platformSwapBuffers();
    }
    stopGame();
    return true;
}
