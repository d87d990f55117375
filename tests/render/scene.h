// Draws a test World from a chosen eye on the offscreen GL context and reads
// the picture back, with the frame matrices set as the camera sets them.
#pragma once
#include <memory>
#include <string>

#include "core/math.h"
#include "entity/world.h"
#include "render/screenshot.h"
#include "render/shader_language.h"

// A World with its GPU objects, from a level built in code, its shaders in
// the given language; null (with a test failure) when it does not build.
std::unique_ptr<World> gpuWorld(const LevelData& level, ShaderLanguage language = ShaderLanguageGlsl120);

// Whether this GL also compiles GLSL ES 1.00, the web build's shader form
// (Mesa does, through ARB_ES2_compatibility).
bool glslEsCompiles();

// Sets the frame matrices for an eye looking at target, then clears, draws
// world from startRoom and reads the picture.
Picture drawView(World& world, vec3 eye, vec3 target, vec3 up, int32_t startRoom);

// Average colour of a square of side 2r + 1 around (x, y).
struct Rgb {
    float r, g, b;
};
Rgb average(const Picture& p, int32_t x, int32_t y, int32_t r = 2);

// Writes the picture next to the test program, for looking at a failure.
void keep(const Picture& p, const std::string& name);
