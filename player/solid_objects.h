// The world objects (doors, switches, gated objects, launchers) are solid for
// the player: each one's bounding box, as its current animation frame has it,
// is laid over the sector floor and ceiling where the player moves, so the
// movement rules that stop the player at walls and lift it onto steps treat
// the box as a piece of the room. docs/player.md has the whole rule.
#pragma once
#include <cstdint>

#include "core/math.h"
#include "entity/actor.h"
#include "level/floor.h"

class World;

// The highest box top above the feet that still counts as a step onto it:
// the largest step up the ground rules climb.
constexpr float SolidStepUp = 384.0f;

// The room the player needs between floor and ceiling: 768 on the ground,
// 512 in every other footing.
constexpr int32_t bodyHeight(int32_t footing) { return footing == FootingGround ? 768 : 512; }

// Lays the boxes of the World's solid actors over the floor sample s taken
// under `to`, for the player Item `self` moving from `from` to `to`
// (positions of its feet) and needing `height` above its feet. Only actors
// in self's room and the rooms its portals open onto count, self never:
// - a box whose top lies no more than SolidStepUp above the feet is a floor
//   under `to`: s.floor rises to its top and the slopes become flat;
// - a box wholly above the player's height is a ceiling over `to`:
//   s.ceiling comes down to its bottom;
// - a box reaching into the space between those two blocks the move when the
//   path from `from` to `to` runs into it: the result is true, and s.floor
//   rises to its top, so the player meets it as a wall of that height.
// A box that already holds the player at `from` (it closed on the player) is
// left out, so the player can walk out of it. With from equal to to this is
// the space where the player stands.
bool laySolidObjects(World& world, int32_t self, vec3 from, vec3 to, int32_t height, FloorSample& s);
