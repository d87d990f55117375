/*
 * Writes a level to bytes and loads them back as a World, then steps that world turn by turn under
 * scripted input. Each turn applies the events due, runs the actor updates and hands the caller a
 * picture if the world has geometry. Input state and window size are global: a play clears the
 * input before and after itself but leaves the window size set.
 */
#include "tests/camera/camera_play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/draw_frame.h"
#include "app/step.h"
#include "app/world_builder.h"
#include "core/frame_state.h"
#include "core/input_state.h"
#include "platform/headless/headless.h"
#include "tools/levelkit/writer.h"

namespace {

bool ensureContext() {
    // Never closed: closing unloads the GL driver, whose blocks would then
    // look leaked to the leak checker.
    static OffscreenGL& gl = *new OffscreenGL;
    // A failed open is remembered, so later calls return false without another try or a second
    // failure report.
    static int state = 0;  // 0 not tried, 1 ready, -1 failed
    if (state == 0) {
        std::string why;
        state = gl.open(PlayWidth, PlayHeight, why) ? 1 : -1;
        if (state < 0) ADD_FAILURE() << "no GL context: " << why;
    }
    return state == 1;
}

}  // namespace

std::unique_ptr<World> playWorld(const LevelData& level, bool pictures) {
    if (pictures && !ensureContext()) return nullptr;
    std::vector<uint8_t> bytes = writeLevel(level);
    Reader reader = memoryReader(bytes.data(), static_cast<int32_t>(bytes.size()));
    LevelError error;
    std::unique_ptr<World> w = buildWorld(reader, WorldOptions{pictures}, error);
    EXPECT_TRUE(w) << formatLevelError("level", error);
    return w;
}

std::vector<InputEvent> scriptEvents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<InputEvent> events;
    std::string message;
    EXPECT_TRUE(in && parseInputScript(text.str(), events, message)) << path << ": " << message;
    return events;
}

InputEvent inputEvent(InputEvent::Kind kind, int32_t turn, KeyCode code, vec2 value) {
    InputEvent e;
    e.kind = kind;
    e.turn = turn;
    e.code = code;
    e.x = value.x;
    e.y = value.y;
    return e;
}

void playTurns(World& world, std::vector<InputEvent> events, int32_t turns,
               const std::function<void(int32_t turn, const Picture* picture)>& after) {
    // Stable, so events of one turn keep their given order, such as a press before its release.
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.turn < b.turn; });
    resetInputState();
    windowWidth = PlayWidth;
    windowHeight = PlayHeight;
    size_t next = 0;
    for (int32_t turn = 1; turn <= turns; ++turn) {
        // Events with a turn of 0 or less are applied on turn 1; those past the last turn are
        // never applied.
        for (; next < events.size() && events[next].turn <= turn; ++next) applyInputEvent(events[next]);
        // Read after the turn's events, so a press of R on turn 5 already slows turn 5.
        float scale = InputState.down[KeyR] ? SlowMotionScale : 1.0f;
        runSteps(33, scale, world.worldTime, [&] { world.updateActors(); });
        if (world.geometry) {
            drawFrame(&world, PlayWidth, PlayHeight);
            Picture picture = readPicture(PlayWidth, PlayHeight);
            after(turn, &picture);
        } else {
            after(turn, nullptr);
        }
    }
    resetInputState();
}
