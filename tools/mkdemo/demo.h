// The pieces of the shipped demo: its level (rooms, models, items, sounds)
// and its music, all made from code.
#pragma once
#include <cstdint>
#include <vector>

#include "level/ids.h"
#include "level/level_data.h"
#include "tools/levelkit/builder.h"
#include "tools/levelkit/stock.h"

// Sound ids the demo maps besides those the engine and the stock objects
// play by number.
enum DemoSound : int32_t {
    SoundFootstep = 0,
    SoundSplash = 10,
};

// The creature's type; the demo's other objects are the kit's stock ones
// (level/ids.h names their types).
constexpr int16_t TypeCreature = 10;
static_assert(actorClassForType(TypeCreature) == ActorClassLooping);

// A pick-up type; a type the player could not collect does not compile.
consteval int16_t pickup(int16_t type) {
    if (!isPickupType(type)) throw "not a pick-up type";
    return type;
}

// The ObjectTextures the demo paints its rooms and models with.
struct DemoTextures {
    uint16_t stone, brick, wood, metal, water;
};
// The models: the stock objects' (through stock, painted with the demo's
// textures), then the creature and the statue.
void addDemoModels(LevelBuilder& kit, StockObjects& stock, const DemoTextures& textures);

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
