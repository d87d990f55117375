// kestrune-run: the engine without a window and without real time. A fixed
// number of loop turns with a fixed clock advance each, input from a script,
// and what happened written out as a trace.
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/frame_state.h"
#include "entity/world.h"
#include "platform/headless/headless.h"
#include "platform/headless/input_script.h"
#include "render/screenshot.h"
#include "tools/run/options.h"
#include "tools/run/trace.h"

namespace {

// --help and --version: the text on standard output, exit code 0.
int answer(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int usageError(const std::string& message) {
    std::fprintf(stderr, "%s\n%s\n", message.c_str(), RunUsage);
    return 2;
}

std::string turnPictureName(const std::string& folder, int32_t turn) {
    char name[32];
    std::snprintf(name, sizeof name, "/turn-%06d.png", turn);
    return folder + name;
}

bool savePicture(const RunOptions& o, const std::string& path) {
    if (writePng(readPicture(o.width, o.height), path)) return true;
    std::fprintf(stderr, "kestrune-run: cannot write the picture %s\n", path.c_str());
    return false;
}

bool readScript(const std::string& path, std::vector<InputEvent>& events, std::string& message) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        message = "kestrune-run: cannot read the input script " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!parseInputScript(text.str(), events, message)) return false;
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.turn < b.turn; });
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    RunOptions options;
    std::string message;
    if (!parseRunOptions(std::vector<std::string>(argv + 1, argv + argc), options, message))
        return usageError(message);
    if (options.help) return answer(std::string(RunUsage) + "\n\n" + RunHelp);
    if (options.version) return answer(std::string("kestrune-run ") + KESTRUNE_VERSION + "\n");
    std::vector<InputEvent> events;
    if (!options.input.empty() && !readScript(options.input, events, message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 2;
    }
    std::FILE* trace = nullptr;
    if (!options.trace.empty() && !(trace = std::fopen(options.trace.c_str(), "wb"))) {
        std::fprintf(stderr, "kestrune-run: cannot write the trace %s\n", options.trace.c_str());
        return 2;
    }

    OffscreenGL offscreen;
    if (options.render && !offscreen.open(options.width, options.height, message)) {
        std::fprintf(stderr, "kestrune-run: cannot create an offscreen OpenGL context: %s\n", message.c_str());
        if (trace) std::fclose(trace);
        return 1;
    }
    windowWidth = options.width;
    windowHeight = options.height;

    GameOptions game;
    game.levelPath = options.level;
    game.musicPath = options.music;
    game.withGpu = options.render;
    game.glLookup = options.render ? platformGLLookup : nullptr;
    if (!initGame(game, message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        shutdownGame();
        if (trace) std::fclose(trace);
        return 1;
    }

    if (!options.audioOut.empty() && !recordAudioTo(options.audioOut, message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        shutdownGame();
        if (trace) std::fclose(trace);
        return 2;
    }
    openAudio();

    uint32_t now = 0;
    setHeadlessClock(now);
    startGameClock(platformMilliseconds());
    size_t next = 0;
    bool ok = true;
    bool drawn = false;
    for (int32_t turn = 1; turn <= options.turns; ++turn) {
        for (; next < events.size() && events[next].turn <= turn; ++next) applyInputEvent(events[next]);
        now += static_cast<uint32_t>(options.turnMs);
        setHeadlessClock(now);
        if (runGameTurn(platformMilliseconds()) && options.render) {
            drawGamePicture();
            drawn = true;
            if (options.screenshotEvery > 0 && turn % options.screenshotEvery == 0)
                ok = savePicture(options, turnPictureName(options.screenshotDir, turn)) && ok;
            platformSwapBuffers();
        }
        // The mixer keeps pace with the game clock, one whole buffer at a time.
        ok = paceAudio(now * 0.001) && ok;
        if (trace) std::fprintf(trace, "%s\n", traceLine(*world, turn).c_str());
    }
    if (!options.screenshot.empty()) {
        if (!drawn) drawGamePicture();
        ok = savePicture(options, options.screenshot) && ok;
    }

    closeAudio();
    if (!finishAudioRecording()) {
        std::fprintf(stderr, "kestrune-run: cannot write the sound %s\n", options.audioOut.c_str());
        ok = false;
    }
    shutdownGame();
    if (trace && std::fclose(trace) != 0) ok = false;
    return ok ? 0 : 1;
}
