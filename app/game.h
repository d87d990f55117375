// The lifecycle of the game that every backend drives: build the World and
// start the music, run one loop turn, draw one picture, shut down in order.
#pragma once
#include <cstdint>
#include <string>

#include "render/shader_language.h"

struct GameOptions {
    std::string levelPath = "LEVEL2_DEMO.PHD";
    std::string musicPath = "05.ogg";
    bool withGpu = true;
    // The platform's look-up of GL entry points by name (SDL_GL_GetProcAddress,
    // wglGetProcAddress); null in logic-only mode.
    void* (*glLookup)(const char* name) = nullptr;
    // Where the game's one-line notes go while it runs (where a screenshot
    // went); standard error when null.
    void (*report)(const std::string& line) = nullptr;
    // The GLSL form of the platform's GL: ES 1.00 on WebGL.
    ShaderLanguage shaderLanguage = ShaderLanguageGlsl120;
};

// Builds the World from the level file. False with a one-line message when
// the file is missing (naming the full path it tried) or damaged; the caller
// prints it and exits with 1.
bool initGame(const GameOptions& options, std::string& message);

// Starts the loop's clock: the first turn measures from here.
void startGameClock(uint32_t now);

// One loop turn with the clock now at `now` ms: runs the update steps under
// the audio lock. False when the clock has not advanced (no picture is due).
// While the game is paused (app/pause.h) it runs no steps and the same
// picture is due again.
bool runGameTurn(uint32_t now);

// Clears, sets the viewport and blending, and draws the World; then writes
// the screenshot F12 asked for, if any.
void drawGamePicture();

// Destroys the World and what it owns; the audio device is closed before.
void shutdownGame();
