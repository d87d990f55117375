// Assembles a World: the level, the GPU objects the renderer builds from it,
// one actor per Item by type, and the camera bound to the player.
#pragma once
#include <memory>
#include <string>

#include "core/reader.h"
#include "entity/world.h"
#include "level/loader.h"
#include "render/shader_language.h"

struct WorldOptions {
    bool withGpu = true;  // false: logic only (tests, the headless runner without pictures)
    ShaderLanguage shaderLanguage = ShaderLanguageGlsl120;
};

// Creates every Item's actor by type, in index order. buildWorld calls it;
// tests that assemble a LevelData in code call it after filling world.level.
void createActors(World& world);

// Builds the World's GPU objects (geometry, atlas, shaders) from its level,
// in place of any it has: after the GL context lost them all (a browser's
// WebGL after a GPU reset), the same objects are made again from the level
// in memory. False with message when the shaders do not build.
bool buildGpuObjects(World& world, ShaderLanguage language, std::string& message);

// Builds a World from a Reader at the start of a level file; null with error
// filled when the file is damaged or the GPU objects cannot be built (then
// error.block is empty and error.detail is the whole message).
std::unique_ptr<World> buildWorld(Reader& reader, const WorldOptions& options, LevelError& error);
