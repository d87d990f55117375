// The solid things in rooms besides their sectors: the static meshes (pillars,
// crates), each as the box it is drawn within. The camera keeps its eye and
// its line of sight clear of them as it does of walls.
#pragma once
#include <cstdint>
#include <vector>

#include "core/math.h"
#include "level/level_data.h"

class StaticBoxes {
public:
    StaticBoxes() = default;
    explicit StaticBoxes(const LevelData& level);

    // Whether the segment from a to b passes through a static of the room.
    // A static that holds `seen` (the point the eye looks at: statics are
    // not solid to the player, who can walk into one) does not count.
    bool blocks(int32_t room, vec3 a, vec3 b, vec3 seen) const;
    // Whether p lies within `margin` of a static of the room (or inside one)
    // other than one that holds `seen`.
    bool near(int32_t room, vec3 p, float margin, vec3 seen) const;

private:
    std::vector<std::vector<BoundingBox>> rooms;  // world boxes, by room
};
