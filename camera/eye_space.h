// Where the eye may be: the room that holds a point, and the place nearest a
// point that keeps a clearance from walls, floors and ceilings.
#pragma once
#include <cstdint>

#include "core/math.h"
#include "level/level_data.h"

// The room whose own open space holds p, looked for from `room` through
// handovers and the rooms below and above, then among all rooms; -1 when p
// lies in no room's open space (inside a wall, under a floor, over a ceiling
// or outside every room).
int32_t roomHolding(const LevelData& level, int32_t room, vec3 p);

// The room reached from `room` by following p through handovers and into the
// rooms below and above, without the search among all rooms: the next room
// of a way that moves on from a point in `room`. -1 when p lies in closed
// space on the way.
int32_t followRoom(const LevelData& level, int32_t room, vec3 p);

struct EyePlace {
    vec3 position;
    int32_t room = 0;
};

// Puts p where it keeps `clearance` from walls, floors and ceilings, moving it
// as little as it can within its own sector: up or down between the floor and
// the ceiling, sideways away from the neighbouring sectors that are closed at
// its height. True when p now keeps the clearance. A sector lower than twice
// the clearance holds it half-way between floor and ceiling, and a closed
// sector (a wall, or outside the room) leaves it where it is: both false.
bool keepClear(const LevelData& level, EyePlace& place, float clearance);
