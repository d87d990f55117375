// Where the eye may go: a march from the point looked at toward the wanted eye
// position that never ends inside a wall or outside the rooms.
#pragma once
#include <cstdint>

#include "core/math.h"
#include "level/level_data.h"

// Marches from `from` (in `room`) toward `to` in steps of at most 128 units,
// following rooms below, above and beyond wall portals. A point that enters a
// wall is pushed 256 units back across the nearest cell edge and the march
// bends toward it, so the result stays within about the length of the way
// from `from`. A point that passes through a floor or a ceiling is held
// `clearance` on its near side and the march goes on along it. A way of 1
// unit or less returns `from`.
vec3 traceCameraPosition(const LevelData& level, int32_t room, vec3 from, vec3 to, float clearance);
