// A generated level far larger than the demo, for measuring how load,
// validation and the update step grow. Every block the engine reads is
// filled, every cross-reference is valid, and the level loads.
#pragma once
#include <cstdint>
#include <vector>

#include "level/level_data.h"

struct StressShape {
    int32_t rooms = 100;     // rooms on a grid ten wide, joined by portals in a snake
    int32_t tiles = 16;      // 256 x 256 texture tiles
    int32_t meshes = 300;    // mesh records
    int32_t items = 200;     // placed items, spread over the rooms
    bool withPlayer = true;  // the character, standing in a middle room
};

// Item types the stress level places, in turn: objects that triggers
// switch, looping creatures, a frozen actor and a launcher.
extern const int16_t StressItemTypes[8];

LevelData stressLevel(const StressShape& shape);

// A RIFF WAVE file of 16-bit mono PCM at the given rate: a quiet ramp.
std::vector<uint8_t> waveFile(int32_t frames, int32_t rate, int32_t channels);
