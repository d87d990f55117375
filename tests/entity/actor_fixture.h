// Small levels for actor tests, built with the level kit and passed through
// the level writer and the loader (loadLogicWorld), so every fixture is a
// valid level file.
#pragma once
#include <cstdint>

#include "tests/kit_fixture.h"

// Animation numbers of the fixture.
enum FixtureAnim : int32_t {
    AnimOff = 0,     // state 0, frames 0..9, loops; to state 1 (anim 1) or 2 (anim 2)
    AnimOn = 1,      // state 1, frames 10..19, loops; back to state 0 from frames 18..19
    AnimOnHigh = 2,  // state 2, frames 20..29, loops; back to state 0
    AnimWalkA = 3,   // state 5, frames 30..39, then AnimWalkB
    AnimWalkB = 4,   // state 6, frames 40..44, sound at 42, then AnimWalkA
    AnimFly = 5,     // state 0, one frame, speed 100.5 units per frame
    AnimTimed = 6,   // state 3, frames 10..20: offset, jump, sound on frame 10; then AnimAfter
    AnimAfter = 7,   // state 9, frames 50..70, key frames every 2 frames, boxes growing
};

constexpr int32_t FixtureAfterNextFrame = 55;  // AnimTimed continues at this frame of AnimAfter
constexpr int16_t FixtureSoundId = 10;         // mapped to SoundInfo 0 (two variants)

// One room of 4 x 4 open sectors at the origin, floor 0, ceiling -2048;
// models for the object, creature and projectile types; sprite sequences 153
// (5 sprites), 160 (5) and 164 (3); SoundInfo 0 with two samples, mapped from
// sound ids 10, 37, 151 and 173. No Items.
LevelBuilder actorKit();
LevelData actorLevel();  // actorKit().build()

// Adds an Item of the given type to the kit.
int32_t addItem(LevelBuilder& kit, int16_t type, int32_t x, int32_t y, int32_t z, uint16_t angle = 0,
                int16_t room = 0);

// Random draws made since the last resetRandom(seed), found by replaying the
// generator: each sound played with two variants draws one number.
int32_t randomDrawsSince(uint32_t seed, int32_t limit = 1000);
