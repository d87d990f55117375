#include "app/game.h"

#include <cstdio>
#include <memory>
#include <mutex>

#include "app/draw_frame.h"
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

// The music plays once, not positional. Without a playable file the game
// says so in one line and goes on silent; an empty path asks for no music.
void startMusic(const std::string& path) {
    if (path.empty()) return;
    std::string problem = "the file cannot be opened";
    auto music = std::make_unique<Reader>();
    if (openReader(*music, path.c_str())) {
        std::lock_guard<std::mutex> hold(audioLock);
        play(std::move(music), vec3{0, 0, 0}, 1.0f, 1, &problem);
    }
    if (!problem.empty()) std::fprintf(stderr, "Kestrune: %s: no music: %s\n", path.c_str(), problem.c_str());
}

}  // namespace

bool initGame(const GameOptions& options, std::string& message) {
    const char* missing = nullptr;
    if (options.withGpu && !loadGLFunctions(options.glLookup, &missing)) {
        message = std::string("Kestrune: the OpenGL driver lacks ") + missing +
                  " (OpenGL 2.0 is needed)";
        return false;
    }
    Reader reader;
    if (!openReader(reader, options.levelPath.c_str())) {
        message = "Kestrune: " + options.levelPath + ": cannot open the level file";
        return false;
    }
    LevelError error;
    runningWorld = buildWorld(reader, WorldOptions{options.withGpu}, error);
    closeReader(reader);
    if (!runningWorld) {
        // An empty block means the level loaded but its GPU objects did not build.
        message = error.block.empty() ? error.detail
                                      : formatLevelError(options.levelPath.c_str(), error);
        return false;
    }
    world = runningWorld.get();
    startMusic(options.musicPath);
    return true;
}

void startGameClock(uint32_t now) { previousTime = now; }

bool runGameTurn(uint32_t now) {
    if (!(now > previousTime)) return false;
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
}

void shutdownGame() {
    world = nullptr;
    runningWorld.reset();
    freeChannels();
}
