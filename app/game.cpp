/*
 * Holds the one running World and drives it from loading to teardown. initGame builds it,
 * publishes it through the global world pointer and starts the music; each runGameTurn then
 * advances it by the time since the previous turn, and drawGamePicture shows the result. Starting
 * the music and running the update steps both hold audioLock. initGame must have succeeded before
 * a turn runs steps, because those dereference world.
 */
#include "app/game.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

#include "app/draw_frame.h"
#include "app/pause.h"
#include "app/screenshot_file.h"
#include "app/step.h"
#include "app/world_builder.h"
#include "core/input_state.h"
#include "core/reader.h"
#include "render/gl.h"
#include "render/gl_functions.h"
#include "sound/audio_lock.h"
#include "sound/mixer.h"

namespace {

std::unique_ptr<World> runningWorld;
uint32_t previousTime = 0;
GameOptions runningOptions;

// The path as the user would look for it: relative paths from the folder the game runs in.
std::string fullPath(const std::string& path) {
    // This form reports failure through error instead of throwing, so a message can still be built
    // from the path as given.
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.string();
}

void report(const std::string& line) {
    if (runningOptions.report) {
        runningOptions.report(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

// The music plays once, not positional. Without a playable file the game
// says so in one line and goes on silent; an empty path asks for no music.
void startMusic(const std::string& path) {
    if (path.empty()) return;
    auto music = std::make_unique<Reader>();
    if (!openReader(*music, path.c_str())) {
        report("Kestrune: no music: cannot open " + fullPath(path));
        return;
    }
    std::string problem;
    {
        // The lock covers just the call to play; report runs after it is released, so writing the
        // line never holds it.
        std::lock_guard<std::mutex> hold(audioLock);
        play(std::move(music), vec3{0, 0, 0}, 1.0f, 1, &problem);
    }
    if (!problem.empty()) report("Kestrune: no music: " + fullPath(path) + ": " + problem);
}

}  // namespace

bool initGame(const GameOptions& options, std::string& message) {
    // Copied before anything can fail, because report and drawGamePicture read these options after
    // this call has returned.
    runningOptions = options;
    const char* missing = nullptr;
    if (options.withGpu && !loadGLFunctions(options.glLookup, &missing)) {
        message = std::string("Kestrune: the OpenGL driver lacks ") + missing +
                  " (OpenGL 2.0 is needed)";
        return false;
    }
    Reader reader;
    if (!openReader(reader, options.levelPath.c_str())) {
        message = "Kestrune: cannot open the level file: tried " + fullPath(options.levelPath);
        return false;
    }
    LevelError error;
    runningWorld = buildWorld(reader, WorldOptions{options.withGpu, options.shaderLanguage}, error);
    // Closed before the result is checked, so success and failure both release the file.
    closeReader(reader);
    if (!runningWorld) {
        // An empty block means the level loaded but its GPU objects did not build.
        message = error.block.empty() ? error.detail
                                      : formatLevelError(options.levelPath.c_str(), error);
        return false;
    }
    // A plain alias for the rest of the program; runningWorld keeps the ownership.
    world = runningWorld.get();
    startMusic(options.musicPath);
    return true;
}

void startGameClock(uint32_t now) { previousTime = now; }

bool runGameTurn(uint32_t now) {
    // After a resume the base becomes now, so the next test fails and this turn runs no steps; the
    // time spent paused is dropped.
    if (takeClockRestart()) previousTime = now;
    if (!(now > previousTime)) return false;
    if (gamePaused()) {
        // The base follows the clock during a pause, so no backlog of steps builds up.
        previousTime = now;
        return true;
    }
    // The scale divides each step but not their number: a turn of 50 ms runs two steps either way,
    // and at scale 8 worldTime gains 0.00625 s instead of 0.05 s.
    float scale = InputState.down[KeyR] ? SlowMotionScale : 1.0f;
    {
        std::lock_guard<std::mutex> hold(audioLock);
        runSteps(now - previousTime, scale, world->worldTime, [] { world->updateActors(); });
    }
    previousTime = now;
    return true;
}

void drawGamePicture() {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, windowWidth, windowHeight);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    drawFrame();
    // Comes after drawFrame because it reads back the picture just drawn.
    std::string saved = saveRequestedScreenshot(runningOptions.levelPath, windowWidth, windowHeight);
    if (!saved.empty()) report(saved);
}

void shutdownGame() {
    // The global pointer is cleared before its owner destroys the World, so it is not left
    // dangling.
    world = nullptr;
    runningWorld.reset();
    freeChannels();
}
