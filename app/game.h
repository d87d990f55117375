// The game's lifecycle, written once for every backend: start-up in order,
// one loop turn, one picture, shutdown in order. A backend hands over its
// services (platform/platform.h lists them and fills GameServices); the order
// in which they are used is this file's alone.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "app/joystick_source.h"
#include "render/shader_language.h"

class World;
class WindowPlatform;

// What a backend gives the game to run on. Every member may be left empty:
// then that service is absent (no joystick, silence, no pictures).
struct GameServices {
    uint32_t (*milliseconds)() = nullptr;  // the millisecond clock, from any start
    JoystickSource* joystick = nullptr;    // joystick 0
    // The audio device: open with the mixer refilling it from its own thread,
    // closed before the World goes; audioProblem says why it is not open
    // (empty when it is, or when the backend has nothing to say).
    void (*openAudio)() = nullptr;
    void (*closeAudio)() = nullptr;
    std::string (*audioProblem)() = nullptr;
    // GL entry points by name once the context is current; without it the
    // game runs its logic only and draws nothing.
    void* (*glLookup)(const char* name) = nullptr;
    ShaderLanguage shaderLanguage = ShaderLanguageGlsl120;  // ES 1.00 on WebGL
    // Shows the window once the World is ready, before the clock starts.
    std::function<void()> showWindow;
    // Where the game's one-line notes go (no sound, where a screenshot
    // went); standard error when empty.
    std::function<void(const std::string& line)> report;
    // The window, for what the pause menu asks of it (full screen, vsync,
    // quit); none for a game without one.
    WindowPlatform* window = nullptr;
};

// What to play.
struct GameOptions {
    std::string levelPath = "LEVEL2_DEMO.PHD";
    std::string musicPath = "05.ogg";  // empty: no music
    // Build the World again when the level file changes (app/level_watch.h).
    bool watchLevel = false;
};

// Start-up, in this order: probes joystick 0, opens the audio device, loads
// the GL entry points, builds the World from the level, starts the music,
// shows the window and starts the loop's clock. False with a one-line
// message when the level is missing (naming the full path it tried) or
// damaged, or the GL driver lacks what the renderer needs; nothing is left
// running then (the audio device is closed again), and the caller prints the
// message and exits with 1.
bool startGame(const GameServices& services, const GameOptions& options, std::string& message);

// One loop turn: polls joystick 0, reads the clock and runs the update steps
// of the time passed under the audio lock. False when the clock has not
// advanced (no picture is due). The clock may wrap between two turns; the
// time passed is the unsigned difference. While the game is paused
// (app/pause.h) it runs no steps, and a picture is due only when something
// may have changed it (takePausedPicture); once the level has ended it runs
// none either. After the steps, a death that has played restarts the level
// and a press of action after its end plays it again (app/level_outcome.h).
bool runGameTurn();

// With watchLevel: when the level file has changed and its writer is done,
// builds the World from it again, keeping the player's place and the view,
// and says so in one line; a file that no longer loads leaves the World as
// it is, with the reason in one line. Nothing otherwise. The backends call
// it once in every loop turn.
void reloadLevelIfChanged();

// Draws the World (the renderer sets up the frame) and over it the overlay:
// the pause menu while it is open, else the last note for a few seconds;
// then writes the screenshot F12 asked for, if any, as drawn. The backend
// swaps after it.
void drawGamePicture();

// One line for the player: reported as the game's notes are, and shown on
// the picture (in the menu while it is open).
void showGameLine(const std::string& line);

// Plays the level again from its start: the World is built anew from the
// level file, the random numbers start again as at start-up and so does the
// music; the menu and the settings stay as they are. False with the one-line reason when the level no longer
// loads; the game then has nothing to play and asks the window to close.
bool restartGame(std::string& message);

// The window the backend handed in, null when none.
WindowPlatform* gameWindowPlatform();

// After the GL context lost every GPU object (a browser's WebGL after a GPU
// reset, when the page gets its context back): builds them all anew from
// the level in memory; the World itself goes on where it was. False with a
// one-line message when they cannot be built.
bool renewGpuObjects(std::string& message);

// The World that runs: built by startGame, null before it and after stopGame.
// Only the backends' views of the game (the runner's trace, the page's
// status) read it; the actors reach the World they belong to themselves.
World* gameWorld();

// Shutdown, in this order: closes the audio device (so no refill runs while
// the World goes), destroys the World, frees the sound channels. Nothing
// when nothing runs. The backend releases its GL context and window after.
void stopGame();
