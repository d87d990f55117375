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
#include "render/draw.h"
#include "render/screenshot.h"
#include "tools/run/options.h"
#include "tools/run/trace.h"

namespace {

// Every line the runner prints starts with its name; the engine's own
// messages start with "Kestrune:", which the runner's name replaces.
void say(const std::string& message) {
    const std::string engine = "Kestrune: ", runner = "kestrune-run: ";
    std::string line = message.rfind(runner, 0) == 0   ? message
                       : message.rfind(engine, 0) == 0 ? runner + message.substr(engine.size())
                                                       : runner + message;
    std::fprintf(stderr, "%s\n", line.c_str());
}

// An output is tried before the run, so a wrong path costs no run: the file
// is opened for appending and, when the try made it, removed again.
bool canWrite(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    bool existed = f != nullptr;
    if (f) std::fclose(f);
    if (!(f = std::fopen(path.c_str(), "ab"))) return false;
    std::fclose(f);
    if (!existed) std::remove(path.c_str());
    return true;
}

std::string turnPictureName(const std::string& folder, int32_t turn) {
    char name[32];
    std::snprintf(name, sizeof name, "/turn-%06d.png", turn);
    return folder + name;
}

bool savePicture(const RunOptions& o, const std::string& path) {
    if (writePng(readPicture(o.width, o.height), path)) return true;
    say("cannot write the picture " + path);
    return false;
}

// The outputs that are written during or after the run, each tried first;
// false after naming the first that cannot be written.
bool outputsWritable(const RunOptions& o) {
    const std::pair<std::string, std::string> outputs[] = {
        {"the picture", o.screenshot},
        {"the pictures", o.screenshotEvery > 0 ? turnPictureName(o.screenshotDir, o.screenshotEvery) : ""},
        {"the sound", o.audioOut},
    };
    for (const auto& [what, path] : outputs)
        if (!path.empty() && !canWrite(path)) {
            say("cannot write " + what + " " + path);
            return false;
        }
    return true;
}

bool readScript(const std::string& path, std::vector<InputEvent>& events, std::string& message) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        message = "cannot read the input script " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!parseInputScript(text.str(), events, message)) {
        message = path + ": " + message;
        return false;
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.turn < b.turn; });
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    RunOptions options;
    std::string message;
    if (!parseRunOptions(std::vector<std::string>(argv + 1, argv + argc), options, message)) {
        say(message);
        return 2;
    }
    if (options.help) {
        std::printf("%s\n\n%s\n", RunUsage, RunHelp);
        return 0;
    }
    if (options.version) {
        std::printf("kestrune-run %s\n", KESTRUNE_VERSION);
        return 0;
    }
    std::vector<InputEvent> events;
    if (!options.input.empty() && !readScript(options.input, events, message)) {
        say(message);
        return 2;
    }
    if (!outputsWritable(options)) return 2;
    std::FILE* trace = nullptr;
    if (!options.trace.empty() && !(trace = std::fopen(options.trace.c_str(), "wb"))) {
        say("cannot write the trace " + options.trace);
        return 2;
    }

    OffscreenGL offscreen;
    if (options.render && !offscreen.open(options.width, options.height, message)) {
        say("cannot create an offscreen OpenGL context: " + message);
        if (trace) std::fclose(trace);
        return 1;
    }
    windowWidth = options.width;
    windowHeight = options.height;
    setReferenceDrawing(options.referenceDrawing);

    // The headless backend's services: its clock is the one this loop sets.
    setHeadlessClock(options.clockStart);
    GameServices services = platformServices();
    if (!options.render) services.glLookup = nullptr;
    GameOptions game;
    game.levelPath = options.level;
    game.musicPath = options.music;
    if (!startGame(services, game, message)) {
        say(message);
        if (trace) std::fclose(trace);
        return 1;
    }
    if (!options.audioOut.empty() && !recordAudioTo(options.audioOut, message)) {
        say(message);
        stopGame();
        if (trace) std::fclose(trace);
        return 2;
    }

    uint32_t now = options.clockStart;
    size_t next = 0;
    bool ok = true;
    bool drawn = false;
    for (int32_t turn = 1; turn <= options.turns; ++turn) {
        for (; next < events.size() && events[next].turn <= turn; ++next) applyInputEvent(events[next]);
        now += static_cast<uint32_t>(options.turnMs);
        setHeadlessClock(now);
        if (runGameTurn() && options.render) {
            drawGamePicture();
            drawn = true;
            if (options.screenshotEvery > 0 && turn % options.screenshotEvery == 0)
                ok = savePicture(options, turnPictureName(options.screenshotDir, turn)) && ok;
            platformSwapBuffers();
        }
        // The mixer keeps pace with the game clock, one whole buffer at a time.
        ok = paceAudio(static_cast<uint32_t>(now - options.clockStart) * 0.001) && ok;
        if (trace) std::fprintf(trace, "%s\n", traceLine(*gameWorld(), turn).c_str());
    }
    if (!options.screenshot.empty()) {
        if (!drawn) drawGamePicture();
        ok = savePicture(options, options.screenshot) && ok;
    }

    stopGame();
    if (!finishAudioRecording()) {
        say("cannot write the sound " + options.audioOut);
        ok = false;
    }
    if (trace && std::fclose(trace) != 0) {
        say("cannot write the trace " + options.trace);
        ok = false;
    }
    return ok ? 0 : 1;
}
