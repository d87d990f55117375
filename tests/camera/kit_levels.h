// Small levels that try the camera, built with the level kit and played by
// the level kit's character, and scripts for them as runs of held input.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/input_state.h"
#include "core/math.h"
#include "entity/world.h"
#include "level/level_data.h"
#include "render/screenshot.h"

namespace kitlevels {

// Where a level's rooms go: each level is built with its first room's
// corner here; positions given to the builders are relative to it.
struct Origin {
    int32_t x = 0, z = 0;
};
constexpr Origin Near{0, 0};
constexpr Origin Far{-12288, -8192};  // west of and behind the origin

// A hall of 6 x 6 open sectors inside its ring of walls, 4096 high, with a
// low corner (sectors 4..6 by 4..6) where the ceiling is 1024 over the floor.
LevelData hall(vec3 player, uint16_t angle);

// A hall of 6 x 8 open sectors with a row of three full-height pillars
// (statics) along x = 2560 at z 2560, 4096 and 5632.
LevelData pillars(vec3 player, uint16_t angle, Origin at = Near);

// Two halls, the second beyond the first's far wall, joined by a doorway one
// sector wide in its middle.
LevelData doorway(vec3 player, uint16_t angle);

// A hall whose middle sectors 2..3 by 3..4 drop 2048 into a pit.
LevelData pit(vec3 player, uint16_t angle);

// A dry room whose sectors 1..3 by 5..7 drop 1024 to the surface of a water
// room 2048 deep.
LevelData pool(vec3 player, uint16_t angle);

// Two halls side by side, open to each other along their common wall. A
// trigger in the first (sector 3, 3) sends the camera for 2 s to a spot,
// in the second hall or, with `sameRoom`, in the first.
constexpr int32_t TriggerZ = 3 * 1024;
LevelData fixedCameraHalls(vec3 player, uint16_t angle, bool sameRoom);

// Input held for a run of steps: keys, the stick, and a drag with the right
// mouse button of `drag` pixels to the right each step.
struct Hold {
    int32_t steps;
    std::vector<KeyCode> keys = {};
    vec2 stick = {};
    float drag = 0;
};

// Plays the holds one after another (turns of 33 ms); after every step
// `after` gets the step and its picture (null without pictures).
void playHolds(World& world, const std::vector<Hold>& script,
               const std::function<void(int32_t step, const Picture* picture)>& after);

}  // namespace kitlevels
