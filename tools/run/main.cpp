// kestrune-run: the engine without a window and without real time. A fixed
// number of loop turns with a fixed clock advance each, input from a script,
// and what happened written out as a trace.
#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/level_location.h"
#include "core/frame_state.h"
#include "core/reader.h"
#include "entity/world.h"
#include "platform/headless/headless.h"
#include "platform/headless/input_script.h"
#include "render/draw.h"
#include "render/screenshot.h"
#include "tools/run/options.h"
#include "tools/run/trace.h"
#include "tools/run/view.h"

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

// A trace line that cannot be written (a full disk) ends the run: a trace
// with turns missing is no record of it. The stream's error flag also holds
// the failures of the buffered writes before this one.
bool writeTraceLine(std::FILE* trace, const World& world, int32_t turn) {
    std::string line = traceLine(world, turn) + "\n";
    return std::fwrite(line.data(), 1, line.size(), trace) == line.size() && !std::ferror(trace);
}

// SIGTERM (kill PID) and SIGINT (Ctrl+C) end the run after the turn under
// way, in order, so that every output is complete up to that turn.
volatile std::sig_atomic_t stopSignal = 0;

void onStopSignal(int signal) { stopSignal = signal; }

void stopOnSignals() {
    std::signal(SIGTERM, onStopSignal);
    std::signal(SIGINT, onStopSignal);
}

std::string signalName(int signal) {
    return signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "a signal";
}

bool readScript(const std::string& path, std::vector<InputEvent>& events, std::string& message) {
    std::string text;
    const char* why = nullptr;
    if (!readWholeFile(path.c_str(), text, &why)) {
        message = "cannot read the input script " + path + " (" + why + ")";
        return false;
    }
    if (!parseInputScript(text, events, message)) {
        message = path + ": " + message;
        return false;
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.turn < b.turn; });
    return true;
}

// --view and --view-spot: the camera pinned, one picture, no turns.
int drawView(const RunOptions& o) {
    std::string message;
    bool placed = o.viewSpot >= 0 ? viewFromSpot(*gameWorld(), o.viewSpot, message)
                                  : viewFromRoom(*gameWorld(), o.viewRoom, message);
    if (!placed) {
        say(message);
        stopGame();
        return 2;
    }
    drawGamePicture();
    std::string path = viewPictureName(o);
    bool saved = savePicture(o, path);
    stopGame();
    if (saved) std::printf("wrote %s\n", path.c_str());
    return saved ? 0 : 1;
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
        std::printf("%s\n\n%s\n%s", RunUsage, RunHelp, controlNameTable().c_str());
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
    bool view = options.viewRoom >= 0 || options.viewSpot >= 0;
    if (view && !canWrite(viewPictureName(options))) {
        say("cannot write the picture " + viewPictureName(options));
        return 2;
    }
    std::FILE* trace = nullptr;
    if (!options.trace.empty() && !(trace = std::fopen(options.trace.c_str(), "wb"))) {
        say("cannot write the trace " + options.trace);
        return 2;
    }

    stopOnSignals();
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
    game.musicPath = options.music.empty() ? musicBesideLevel(options.level) : options.music;
    if (view) game.musicPath.clear();
    if (!startGame(services, game, message)) {
        say(message);
        if (trace) std::fclose(trace);
        return 1;
    }
    if (view) return drawView(options);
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
    bool traceWritten = true;
    int32_t turn = 1;
    for (; turn <= options.turns && !stopSignal; ++turn) {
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
        if (trace && !(traceWritten = writeTraceLine(trace, *gameWorld(), turn))) break;
    }
    if (stopSignal)
        say("stopped by " + signalName(stopSignal) + " after turn " + std::to_string(turn - 1) + " of " +
            std::to_string(options.turns));
    if (!options.screenshot.empty()) {
        if (!drawn) drawGamePicture();
        ok = savePicture(options, options.screenshot) && ok;
    }

    stopGame();
    if (!finishAudioRecording()) {
        say("cannot write the sound " + options.audioOut);
        ok = false;
    }
    if (trace && (std::fclose(trace) != 0 || !traceWritten)) {
        say("cannot write the trace " + options.trace);
        ok = false;
    }
    // As a shell reports a program the signal ended, but after a stop in order.
    if (stopSignal) return 128 + stopSignal;
    return ok ? 0 : 1;
}
