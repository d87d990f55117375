// kestrune-run: the engine without a window and without real time. A fixed
// number of loop turns with a fixed clock advance each, input from a script,
// and what happened written out as a trace.
#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_save.h"
#include "app/level_location.h"
#include "app/replay_file.h"
#include "app/world_state.h"
#include "core/frame_state.h"
#include "core/input_state.h"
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
        {"the save", o.save},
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

// The loop's side of the run: its clock, the turn it is at, and what each
// turn leaves behind (a picture, the sound up to its time, a trace line, a save).
struct Run {
    const RunOptions& options;
    std::FILE* trace;
    uint32_t now = options.clockStart;
    int64_t turn = 0;
    int64_t last = -1;  // the turn the run ends after, when known before it gets there
    bool drawn = false;
    bool ok = true;
    bool traceWritten = true;

    // One loop turn at the clock reading now + milliseconds.
    void playTurn(uint32_t milliseconds) {
        ++turn;
        now += milliseconds;
        setHeadlessClock(now);
        if (runGameTurn() && options.render) {
            drawGamePicture();
            drawn = true;
            if (options.screenshotEvery > 0 && turn % options.screenshotEvery == 0)
                ok = savePicture(options,
                                 turnPictureName(options.screenshotDir, static_cast<int32_t>(turn))) &&
                     ok;
            platformSwapBuffers();
        }
        // The mixer keeps pace with the game clock, one whole buffer at a time.
        ok = paceAudio(paceSeconds()) && ok;
        if (trace && !(traceWritten = writeTraceLine(trace, *gameWorld(), static_cast<int32_t>(turn))))
            return;
        if (turn == options.saveAt) saveHere();
    }

    // False once the run has to end before its last turn: a signal, or a
    // trace that can no longer be written.
    bool goesOn() const { return traceWritten && !stopSignal; }

    double paceSeconds() const { return static_cast<uint32_t>(now - options.clockStart) * 0.001; }

    // Goes on from a state the game was saved or recorded in: its turn, its
    // clock, and the sound as far as the run it was made in had mixed it.
    void takeUp(const LoopState& loop) {
        turn = loop.turn;
        now = loop.clock;
        setHeadlessClock(now);
        resumeAudioPace(paceSeconds());
    }

    void saveHere() {
        std::string line;
        if (!saveGame(options.save, turn, line)) {
            say(line);
            ok = false;
        }
    }
};

// The script's events and the fixed clock step; from a save when one is given.
bool runScript(Run& run, const std::vector<InputEvent>& events) {
    const RunOptions& options = run.options;
    size_t next = 0;
    if (!options.load.empty()) {
        LoopState loop;
        std::string line;
        if (!loadGame(options.load, line, LoadedClock::AsSaved, &loop)) {
            say(line);
            return false;
        }
        run.takeUp(loop);
        // The script's earlier events bring the input to where it stood.
        for (; next < events.size() && events[next].turn <= run.turn; ++next) applyInputEvent(events[next]);
    }
    if (run.turn == options.saveAt) run.saveHere();
    run.last = run.turn + options.turns;
    while (run.turn < run.last && run.goesOn()) {
        for (; next < events.size() && events[next].turn <= run.turn + 1; ++next)
            applyInputEvent(events[next]);
        run.playTurn(static_cast<uint32_t>(options.turnMs));
    }
    return run.ok;
}

// A replay's own input and clock, turn by turn, each checked against the
// World the recorded game had after it.
bool runReplay(Run& run) {
    const RunOptions& options = run.options;
    ReplayReader replay;
    std::string why;
    if (!replay.open(options.replay, gameLevel(), why)) {
        say("cannot play the replay " + options.replay + ": " + why);
        return false;
    }
    int64_t played = 0;
    int64_t wentAstray = -1;
    bool taken = false;
    ReplayRecord record;
    while ((!options.turnsGiven || played < options.turns) && run.goesOn() && replay.next(record)) {
        if (record.kind == ReplayRecord::State) {
            // The first state is where the recording began; a later one is a
            // load in the recorded game, whose clock went on through it.
            LoadedClock clock = taken ? LoadedClock::GoesOn : LoadedClock::AsSaved;
            LoopState loop;
            if (!loadGameState(record.state, clock, &loop, why)) {
                say(options.replay + ": cannot take up the game's state: " + why);
                return false;
            }
            if (!taken) run.takeUp(loop);
            run.turn = loop.turn;
            if (!taken && options.turnsGiven) run.last = run.turn + options.turns;
            taken = true;
            if (run.turn == options.saveAt) run.saveHere();
            continue;
        }
        if (record.turn.inputChanged) InputState = record.turn.input;
        run.playTurn(record.turn.milliseconds);
        ++played;
        if (wentAstray < 0 && worldCheck(*gameWorld()) != record.turn.check) {
            wentAstray = run.turn;
            say(options.replay + ": the game goes another way from turn " + std::to_string(run.turn) +
                " on than the one that recorded it (another build, or another level file?)");
        }
    }
    if (!replay.problem().empty()) say(options.replay + ": " + replay.problem());
    return run.ok && wentAstray < 0 && !replay.damaged();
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
    // A replay brings joystick 0's values with the rest of its input.
    if (!options.replay.empty()) services.joystick = nullptr;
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

    Run run{options, trace};
    bool ok = options.replay.empty() ? runScript(run, events) : runReplay(run);
    if (stopSignal)
        say("stopped by " + signalName(stopSignal) + " after turn " + std::to_string(run.turn) +
            (run.last >= 0 ? " of " + std::to_string(run.last) : ""));
    if (!options.screenshot.empty()) {
        if (!run.drawn) drawGamePicture();
        ok = savePicture(options, options.screenshot) && ok;
    }

    stopGame();
    if (!finishAudioRecording()) {
        say("cannot write the sound " + options.audioOut);
        ok = false;
    }
    if (trace && (std::fclose(trace) != 0 || !run.traceWritten)) {
        say("cannot write the trace " + options.trace);
        ok = false;
    }
    // As a shell reports a program the signal ended, but after a stop in order.
    if (stopSignal) return 128 + stopSignal;
    return ok ? 0 : 1;
}
