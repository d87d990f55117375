#include "app/game.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

#include "app/draw_frame.h"
#include "app/game_internals.h"
#include "app/game_save.h"
#include "app/hud.h"
#include "app/level_outcome.h"
#include "app/level_watch.h"
#include "app/menu.h"
#include "app/menu_view.h"
#include "app/pause.h"
#include "app/quick_save.h"
#include "app/replay.h"
#include "app/save_file.h"
#include "app/screenshot_file.h"
#include "app/step.h"
#include "app/user_folders.h"
#include "app/window_messages.h"
#include "app/world_builder.h"
#include "core/input_state.h"
#include "core/reader.h"
#include "level/ids.h"
#include "level/validate.h"
#include "render/gl_functions.h"
#include "render/overlay.h"
#include "sound/audio_lock.h"
#include "sound/mixer.h"

namespace {

std::unique_ptr<World> runningWorld;
std::unique_ptr<OverlayRenderer> overlayRenderer;
uint32_t previousTime = 0;
int64_t turnsRun = 0;              // turns that ran update steps, as saves and replays count them
constexpr uint32_t NoteMs = 4000;  // how long a note stays on the picture
std::string note;
uint32_t noteShownAt = 0;
GameServices runningServices;
GameOptions runningOptions;
LevelFileWatch levelWatch;

// The path as the user would look for it: relative paths from the folder the game runs in.
std::string fullPath(const std::string& path) {
    // This form reports failure through error instead of throwing, so a message can still be built
    // from the path as given.
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.string();
}

void report(const std::string& line) {
    if (runningServices.report) {
        runningServices.report(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

// One line for each player Item the World had to leave out; the level then
// plays with the still camera.
void reportPlayersLeftOut(const LevelData& level, const std::string& levelPath) {
    for (size_t i = 0; i < level.itemCount; ++i) {
        std::string why;
        if (isPlayerType(level.items[i].type) && !playerCanPlay(level, i, &why))
            report("Kestrune: " + levelPath + ": " + why + "; the player is left out");
    }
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
        std::lock_guard<std::mutex> hold(audioLock);
        SoundChannel* channel = play(std::move(music), vec3{0, 0, 0}, 1.0f, SoundMusic, &problem);
        if (channel) channel->origin = SoundFromMusic;  // so that a save can start it again
    }
    if (!problem.empty()) report("Kestrune: no music: " + fullPath(path) + ": " + problem);
}

// The device starts calling the mixer at once; the music, started later
// under the audio lock, plays from its first buffer.
void openAudioDevice() {
    if (!runningServices.openAudio) return;
    runningServices.openAudio();
    std::string problem = runningServices.audioProblem ? runningServices.audioProblem() : "";
    if (!problem.empty()) report("Kestrune: no sound: " + problem);
}

// The World of the level file; null with the one-line message when it cannot be built.
std::unique_ptr<World> buildLevelWorld(std::string& message) {
    bool withGpu = runningServices.glLookup != nullptr;
    Reader reader;
    const char* why = nullptr;
    const std::string& levelPath = runningOptions.levelPath;
    if (!openReader(reader, levelPath.c_str(), &why)) {
        message = "Kestrune: cannot open the level file: tried " + fullPath(levelPath) + " (" + why + ")";
        return nullptr;
    }
    LevelError error;
    std::unique_ptr<World> world = buildWorld(reader, WorldOptions{withGpu, runningServices.shaderLanguage},
                                              error);
    closeReader(reader);
    if (!world) {
        // An empty block means the level loaded but its GPU objects did not build.
        message = error.block.empty() ? error.detail : formatLevelError(levelPath.c_str(), error);
        return nullptr;
    }
    reportPlayersLeftOut(world->level, levelPath);
    return world;
}

bool buildRunningWorld(std::string& message) {
    const char* missing = nullptr;
    if (runningServices.glLookup && !loadGLFunctions(runningServices.glLookup, &missing)) {
        message = std::string("Kestrune: the OpenGL driver lacks ") + missing + " (OpenGL 2.0 is needed)";
        return false;
    }
    runningWorld = buildLevelWorld(message);
    return runningWorld != nullptr;
}

uint32_t clockNow() { return runningServices.milliseconds ? runningServices.milliseconds() : 0; }

// Without its overlay the game plays on; only the menu and notes go unseen.
void buildOverlay() {
    if (!runningServices.glLookup) return;
    std::string why;
    overlayRenderer = OverlayRenderer::build(runningServices.shaderLanguage, why);
    if (!overlayRenderer) report("Kestrune: no menu or notes on the picture: " + why);
}

// Saves and replays belong to one level file: a World built from the file
// again (a reload, a restart) names it from then on. A restart of the same
// file is one more state in the recordings; another file ends the old
// file's recordings (a kept last game starts anew).
void followLevelFile(bool sameGameGoesOn) {
    LevelIdentity had = gameLevel();
    rememberGameLevel(runningOptions.levelPath);
    if (sameGameGoesOn && had.name == gameLevel().name && had.fingerprint == gameLevel().fingerprint) {
        replayStateReplaced();
        return;
    }
    replayGameStopped();
    replayGameStarted();
}

void drawOverlay() {
    if (!overlayRenderer) return;
    Overlay overlay;
    if (menuOpen()) {
        drawMenu(overlay, menuView(), windowWidth, windowHeight);
    } else {
        drawHud(overlay, hudView(*runningWorld), windowWidth, windowHeight);
        if (!note.empty() && clockNow() - noteShownAt < NoteMs)
            drawNote(overlay, note, windowWidth, windowHeight);
    }
    overlayRenderer->draw(overlay, windowWidth, windowHeight);
}

}  // namespace

bool startGame(const GameServices& services, const GameOptions& options, std::string& message) {
    stopGame();
    runningServices = services;
    runningOptions = options;
    if (services.joystick) probeJoystick(*services.joystick);
    openAudioDevice();
    if (!buildRunningWorld(message)) {
        stopGame();
        return false;
    }
    rememberGameLevel(options.levelPath);
    buildOverlay();
    startMusic(options.musicPath);
    if (services.showWindow) services.showWindow();
    previousTime = clockNow();
    if (options.watchLevel) levelWatch.start(options.levelPath, previousTime);
    turnsRun = 0;
    forgetQuickSave();
    replayGameStarted();
    return true;
}

bool runGameTurn() {
    if (!runningWorld) return false;
    if (runningServices.joystick) pollJoystick(*runningServices.joystick);
    uint32_t now = clockNow();
    if (takeClockRestart()) previousTime = now;
    // The clock counts 32 bits of milliseconds from boot and wraps after
    // 49.7 days; the unsigned difference is the time passed across the wrap
    // as anywhere else, so only a clock that has not moved skips the turn.
    uint32_t elapsed = now - previousTime;
    if (elapsed == 0) return false;
    if (gamePaused()) {
        previousTime = now;
        return takePausedPicture(now);
    }
    float scale = InputState.down[KeyR] ? SlowMotionScale : 1.0f;
    if (!levelComplete(*runningWorld)) {
        std::lock_guard<std::mutex> hold(audioLock);
        runSteps(elapsed, scale, runningWorld->worldTime, [] { runningWorld->updateActors(); });
    }
    previousTime = now;
    ++turnsRun;
    replayTurnPlayed(elapsed);
    followLevelOutcome();
    return true;
}

void reloadLevelIfChanged() {
    if (!runningWorld || !runningOptions.watchLevel || !levelWatch.changed(clockNow())) return;
    levelWatch.settle();
    std::string message;
    std::unique_ptr<World> fresh = buildLevelWorld(message);
    if (!fresh) {
        const std::string prefix = "Kestrune: ";
        report(prefix + "the level on screen stays: " +
               message.substr(message.rfind(prefix, 0) == 0 ? prefix.size() : 0));
        return;
    }
    carryOverPlace(*runningWorld, *fresh);
    {
        std::lock_guard<std::mutex> hold(audioLock);
        stopLevelSounds(runningWorld->level);
        runningWorld.swap(fresh);
    }
    report("Kestrune: reloaded " + fullPath(runningOptions.levelPath));
    followLevelFile(false);
}

void drawGamePicture() {
    drawFrame(runningWorld.get(), windowWidth, windowHeight);
    drawOverlay();
    std::string saved = saveRequestedScreenshot(userPicturesFolder(), windowWidth, windowHeight);
    if (!saved.empty()) showGameLine(saved);
}

bool renewGpuObjects(std::string& message) {
    if (!runningWorld || !runningServices.glLookup) return true;
    buildOverlay();
    return buildGpuObjects(*runningWorld, runningServices.shaderLanguage, message);
}

void showGameLine(const std::string& line) {
    if (line.empty()) return;
    report(line);
    if (menuOpen()) setMenuLine(line);
    note = line;
    noteShownAt = clockNow();
}

bool restartGame(std::string& message) {
    if (!runningWorld) return false;
    resetRandom();  // as at start-up, so the level plays again exactly as it did
    {
        // The channels play the old World's samples: they go with it.
        std::lock_guard<std::mutex> hold(audioLock);
        freeChannels();
        runningWorld.reset();
    }
    if (!buildRunningWorld(message)) {
        replayGameStopped();
        report(message);
        if (runningServices.window) runningServices.window->postQuit();
        return false;
    }
    startMusic(runningOptions.musicPath);
    previousTime = clockNow();
    followLevelFile(true);
    return true;
}

WindowPlatform* gameWindowPlatform() { return runningServices.window; }

World* gameWorld() { return runningWorld.get(); }

void stopGame() {
    replayGameStopped();
    // The device first: a refill must never meet a World half destroyed.
    if (runningServices.closeAudio) runningServices.closeAudio();
    runningWorld.reset();
    freeChannels();
    overlayRenderer.reset();
    note.clear();
    runningServices = GameServices{};
}

const GameOptions& runningGameOptions() { return runningOptions; }

std::unique_ptr<World> swapGameWorld(std::unique_ptr<World> world) {
    if (runningWorld) {
        world->shaders = std::move(runningWorld->shaders);
        world->atlas = std::move(runningWorld->atlas);
        world->geometry = std::move(runningWorld->geometry);
    }
    std::swap(world, runningWorld);
    return world;
}

uint32_t gameClockNow() { return clockNow(); }
uint32_t gameClockPrevious() { return previousTime; }
void setGameClockPrevious(uint32_t clock) { previousTime = clock; }
int64_t gameTurnCount() { return turnsRun; }
void setGameTurnCount(int64_t turn) { turnsRun = turn; }
