// kestrune-run: the engine without a window and without real time. A fixed
// number of loop turns with a fixed clock advance each, input from a script,
// and what happened written out as a trace.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/globals.h"
#include "entity/world.h"
#include "render/screenshot.h"
#include "sound/audio_lock.h"
#include "sound/fill_buffer.h"
#include "sound/wav_sink.h"
#include "tools/run/input_script.h"
#include "tools/run/options.h"
#include "tools/run/trace.h"

namespace {

int usageError(const std::string& message) {
    std::fprintf(stderr, "%s\n%s\n", message.c_str(), runUsage);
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

// Without a recording the mixer still runs in step with the clock, as a sound
// card would, so sounds end and their channels come free.
class SilentOutput {
public:
    void mixUntil(double seconds) {
        while (static_cast<double>(frames) < seconds * 44100.0) {
            std::lock_guard<std::mutex> hold(audioLock);
            fillBuffer(buffer.data());
            frames += framesPerBuffer;
        }
    }

private:
    std::array<StereoFrame, framesPerBuffer> buffer;
    int64_t frames = 0;
};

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

// The offscreen window and GL context that pictures are drawn into.
struct Offscreen {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    bool open(int32_t width, int32_t height) {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window = SDL_CreateWindow("Kestrune", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) return false;
        context = SDL_GL_CreateContext(window);
        return context && SDL_GL_MakeCurrent(window, context) == 0;
    }

    ~Offscreen() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

}  // namespace

int main(int argc, char** argv) {
    RunOptions options;
    std::string message;
    if (!parseRunOptions(std::vector<std::string>(argv + 1, argv + argc), options, message))
        return usageError(message);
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

    Offscreen offscreen;
    if (options.render && !offscreen.open(options.width, options.height)) {
        std::fprintf(stderr, "kestrune-run: cannot create an offscreen OpenGL context: %s\n", SDL_GetError());
        if (trace) std::fclose(trace);
        return 1;
    }
    windowWidth = options.width;
    windowHeight = options.height;

    GameOptions game;
    game.levelPath = options.level;
    game.musicPath = options.music;
    game.withGpu = options.render;
    game.glLookup = options.render ? SDL_GL_GetProcAddress : nullptr;
    if (!initGame(game, message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        shutdownGame();
        if (trace) std::fclose(trace);
        return 1;
    }

    WavSink sound;
    SilentOutput silence;
    bool recording = !options.audioOut.empty();
    if (recording && !sound.open(options.audioOut, message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        shutdownGame();
        if (trace) std::fclose(trace);
        return 2;
    }

    uint32_t now = 0;
    startGameClock(now);
    size_t next = 0;
    bool ok = true;
    bool drawn = false;
    for (int32_t turn = 1; turn <= options.turns; ++turn) {
        for (; next < events.size() && events[next].turn <= turn; ++next) applyInputEvent(events[next]);
        now += static_cast<uint32_t>(options.turnMs);
        if (runGameTurn(now) && options.render) {
            drawGamePicture();
            drawn = true;
            if (options.screenshotEvery > 0 && turn % options.screenshotEvery == 0)
                ok = savePicture(options, turnPictureName(options.screenshotDir, turn)) && ok;
        }
        // The mixer keeps pace with the game clock, one whole buffer at a time.
        if (recording)
            ok = sound.mixUntil(now * 0.001) && ok;
        else
            silence.mixUntil(now * 0.001);
        if (trace) std::fprintf(trace, "%s\n", traceLine(*world, turn).c_str());
    }
    if (!options.screenshot.empty()) {
        if (!drawn) drawGamePicture();
        ok = savePicture(options, options.screenshot) && ok;
    }

    if (recording && !sound.close()) {
        std::fprintf(stderr, "kestrune-run: cannot write the sound %s\n", options.audioOut.c_str());
        ok = false;
    }
    shutdownGame();
    if (trace && std::fclose(trace) != 0) ok = false;
    return ok ? 0 : 1;
}
