// The World holds a running level: the level data, the GPU objects built from
// it, one actor per placed Item, the player and the camera, and the clock.
#pragma once
#include <memory>

#include "core/reader.h"
#include "level/level_data.h"
#include "level/loader.h"

struct WorldOptions {
    bool withGpu = true;  // false: logic only (tests, the headless runner without pictures)
};

class World {
public:
    LevelData level;
    float worldTime = 0.0f;

    // Updates every Item's actor in index order, then the camera.
    void updateActors();
};

// Builds a World from a Reader at the start of a level file; null with error
// filled when the file is damaged.
std::unique_ptr<World> buildWorld(Reader& reader, const WorldOptions& options, LevelError& error);

extern World* world;  // the single running World; null until built
