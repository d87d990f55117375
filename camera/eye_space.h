// Where the eye may be: the room that holds a point, and a move of the eye
// that keeps it in open space, a clearance away from walls, floors and
// ceilings, sliding along whatever it meets.
#pragma once
#include <cstdint>

#include "core/math.h"
#include "level/level_data.h"

// The room whose own open space holds p, looked for from `room` through
// handovers and the rooms below and above, then among all rooms; -1 when p
// lies in no room's open space (inside a wall, under a floor, over a ceiling
// or outside every room).
int32_t roomHolding(const LevelData& level, int32_t room, vec3 p);

struct EyePlace {
    vec3 position;
    int32_t room = 0;
};

// Puts p where it keeps `clearance` from walls, floors and ceilings, moving it
// as little as it can within its own sector: up or down between the floor and
// the ceiling, sideways away from the neighbouring sectors that are closed at
// its height. A sector lower than twice the clearance holds it half-way
// between floor and ceiling. False when p's own sector is closed (a wall, or
// outside the room), where no such move exists.
bool keepClear(const LevelData& level, EyePlace& place, float clearance);

// Moves the eye from `from` toward `to` along the straight way between them,
// in short steps, each kept clear (keepClear), so that the eye slides along
// what it meets and never ends inside it. When nothing is met the eye ends
// exactly at `to`. A step that would end in a closed sector (possible only
// from a start that was not clear) is not taken, and the move stops there.
EyePlace moveEye(const LevelData& level, const EyePlace& from, vec3 to, float clearance);
