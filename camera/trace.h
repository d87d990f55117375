// Where the eye may go: the farthest point on the line from the point looked
// at toward the wanted eye that the line reaches unblocked and that keeps the
// clearance, so that the eye always sees what it looks at.
#pragma once
#include <cstdint>

#include "camera/eye_space.h"
#include "camera/obstacles.h"
#include "core/math.h"
#include "level/level_data.h"

// The solid world the eye keeps out of and sees through.
struct EyeWorld {
    const LevelData& level;
    const StaticBoxes& statics;
    float clearance;
};

// Whether the straight way from `from` (in `room`) to `to` stays in open
// space, through handovers and the rooms below and above, without passing
// through a static. `reached`, when given, receives the room that holds `to`.
bool isWayOpen(const EyeWorld& world, int32_t room, vec3 from, vec3 to, int32_t* reached = nullptr);

// Whether the eye at `place` keeps the clearance from the room's faces and
// from every static but one that holds `seen`.
bool keepsClearance(const EyeWorld& world, const EyePlace& place, vec3 seen);

// Marches from `from` (in `room`) toward `to` and finds the farthest point
// before the way meets a wall, a floor, a ceiling or a static that keeps the
// clearance (moved sideways onto its clearance when the way runs too near a
// face, as long as the way to it stays open), with the room that holds it.
// False when no point of the way keeps the clearance; `out` is then `from`
// itself, held clear as far as its own sector allows.
bool traceCameraPosition(const EyeWorld& world, int32_t room, vec3 from, vec3 to, EyePlace& out);
