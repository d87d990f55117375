// The pieces of the shipped demo: its level (rooms, models, items, sounds)
// and its music, all made from code.
#pragma once
#include <cstdint>
#include <vector>

#include "level/ids.h"
#include "level/level_data.h"
#include "tools/levelkit/builder.h"

// Sound ids the demo maps besides those the engine plays by number.
enum DemoSound : int32_t {
    SoundFootstep = 0,
    SoundSplash = 10,
    SoundSwitch = 11,
    SoundDoor = 12,
};

// Item types of the demo's own objects, each of the actor class its part in
// the route needs (a creature, two-state objects, pick-ups).
enum DemoType : int16_t {
    TypeCreature = 10,
    TypeSwitch = 55,
    TypeDoor = 57,
    TypeGem = 84,
    TypeKey = 129,
    TypeKeyHole = 137,
};
static_assert(actorClassForType(TypeCreature) == ActorClassLooping);
// A lever and the key hole hold the rest of their list until they have
// moved; a door passes it on at once.
static_assert(actorClassForType(TypeSwitch) == ActorClassObjectPassingOnAtEnd);
static_assert(actorClassForType(TypeKeyHole) == ActorClassObjectPassingOnAtEnd);
static_assert(actorClassForType(TypeDoor) == ActorClassObjectPassingOnAtOnce);
static_assert(isPickupType(TypeGem) && isPickupType(TypeKey));

// A pick-up type; a type the player could not collect does not compile.
consteval int16_t pickup(int16_t type) {
    if (!isPickupType(type)) throw "not a pick-up type";
    return type;
}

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
