// A running game's state as bytes and back, for the saves and the replays:
// the World (every Item, every actor with its own fields, the camera, the
// trigger flags, the world clock), the random generator, the step length,
// the loop's turn and clock, and the sound channels that play. Each module
// names its own fields (persistFields); this file puts them in one order.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math.h"
#include "sound/mixer.h"

class World;

// Where the loop stands: the turns that ran steps so far, and the clock
// reading the next turn measures from.
struct LoopState {
    int64_t turn = 0;
    uint32_t clock = 0;
};

// The parts of a state. A replay checks its World turn by turn without the
// sound, whose pace is the audio device's, not the World's.
enum GameStatePart : uint32_t {
    StateOfWorld = 1,  // with the random generator and the step length
    StateOfSound = 2,
    StateOfLoop = 4,
    StateOfAll = 7,
};

// The parts asked for; empty when the World holds an actor of a class no
// save knows. Takes the audio lock for the sound: call it without.
std::vector<uint8_t> writeGameState(World& world, const LoopState& loop, uint32_t parts);

// A state read into a fresh World, with what lies outside the World held
// back until all of it has read well.
struct ReadState {
    uint32_t parts = 0;
    LoopState loop;
    uint32_t random = 1;
    float frameStep = 0.0f;
    mat4 listener;
    std::vector<std::unique_ptr<SoundChannel>> channels;
};

// Reads a state into fresh, a World just built from the level the state was
// made on, before any step. The sounds start again from the level's samples
// and from musicPath, each at the frame it had reached. False when the bytes
// are not a state of this level (fresh is then not to be used).
bool readGameState(const uint8_t* data, size_t size, World& fresh, const std::string& musicPath,
                   ReadState& state);

// Puts the rest of a state read in place: the random generator, the step
// length, the listener and the sound channels, which replace the table's.
void applyGameState(ReadState& state);

// A fingerprint of the World's part of the state, as a replay checks it.
uint64_t worldCheck(World& world);
