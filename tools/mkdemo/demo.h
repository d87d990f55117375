// The pieces of the shipped demo: its level (rooms, models, items, sounds)
// and its music, all made from code.
#pragma once
#include <cstdint>
#include <vector>

#include "level/level_data.h"
#include "tools/levelkit/builder.h"

// Sound ids the demo maps; the engine names 4, 37, 151 and 173 itself.
enum DemoSound : int32_t {
    SoundFootstep = 0,
    SoundLanding = 4,
    SoundSplash = 10,
    SoundSwitch = 11,
    SoundDoor = 12,
    SoundRandomEffect = 37,
    SoundDart = 151,
    SoundFlag = 173,
};

// Model ids (Item types) of the demo's objects.
enum DemoType : int16_t {
    TypePlayer = 0,
    TypeFrozen = 9,
    TypeCreature = 10,
    TypeDart = 39,
    TypeLauncher = 40,
    TypeSwitch = 55,
    TypeDoor = 57,
    TypeKeyHole = 137,
    TypeSplash = 153,
    TypeLaunchFlash = 160,
    TypeImpact = 164,
};

// Models of the switchable objects, the creature, the statue and the dart;
// each takes its textures from the ObjectTexture given.
struct DemoTextures {
    uint16_t stone, brick, wood, metal, water;
};
void addDemoModels(LevelBuilder& kit, const DemoTextures& textures);

// The level's sound samples, synthesised in several WAVE formats.
void addDemoSounds(LevelBuilder& kit);
// Adds a sound command to one of the character's animations (after
// addCharacter has placed them).
void addAnimationSound(LevelData& level, int32_t animation, int32_t relativeFrame, int32_t sound);

// The whole level.
LevelData demoLevel();

// The music: interleaved stereo at 44100 Hz.
std::vector<int16_t> demoMusic();
constexpr int32_t MusicRate = 44100;
