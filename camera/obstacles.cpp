/*
 * Makes a world-space box for each static mesh placed in a level, once, and answers line and
 * distance queries against those boxes. The constructor files each box under the index of the room
 * that lists it. blocks and near scan that one room's list, so a caller whose path crosses into
 * another room has to ask for both.
 */
#include "camera/obstacles.h"

#include <algorithm>

namespace {

const StaticMesh* definition(const LevelData& level, uint16_t id) {
    for (const StaticMesh& m : level.staticMeshes)
        if (m.id == id) return &m;
    return nullptr;
}

BoundingBox worldBox(const StaticMesh& mesh, const RoomStaticMesh& placed) {
    // The six numbers come in pairs by axis, low then high: x, x, y, y, z, z.
    const int16_t* b = mesh.visibilityBox;
    BoundingBox box{{float(b[0]), float(b[2]), float(b[4])}, {float(b[1]), float(b[3]), float(b[5])}};
    // A rotation of 0x4000 shifts down to one quarter turn. The turn comes before the move because
    // it is about the mesh's own origin.
    rotateQuarterTurns(box, placed.rotation >> 14);
    vec3 at{float(placed.x), float(placed.y), float(placed.z)};
    return {box.min + at, box.max + at};
}

// Slab test: whether the segment a + (b - a) t, t in 0..1, meets the box.
bool segmentMeets(const BoundingBox& box, vec3 a, vec3 b) {
    // The part of the segment inside every slab so far. Going from x = 0 to 10 through a box at
    // 4..6 narrows it to 0.4..0.6.
    float enter = 0.0f, leave = 1.0f;
    const float from[3] = {a.x, a.y, a.z}, way[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const float low[3] = {box.min.x, box.min.y, box.min.z}, high[3] = {box.max.x, box.max.y, box.max.z};
    for (int axis = 0; axis < 3; ++axis) {
        // A segment parallel to this pair of faces would divide by zero; it is either between them
        // all the way or misses the box.
        if (way[axis] == 0.0f) {
            if (from[axis] < low[axis] || from[axis] > high[axis]) return false;
            continue;
        }
        float t0 = (low[axis] - from[axis]) / way[axis], t1 = (high[axis] - from[axis]) / way[axis];
        // Travel toward lower coordinates meets the high face first.
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

bool within(const BoundingBox& box, vec3 p, float margin) {
    return p.x >= box.min.x - margin && p.x <= box.max.x + margin && p.y >= box.min.y - margin &&
           p.y <= box.max.y + margin && p.z >= box.min.z - margin && p.z <= box.max.z + margin;
}

}  // namespace

StaticBoxes::StaticBoxes(const LevelData& level) : rooms(level.rooms.size()) {
    for (size_t r = 0; r < level.rooms.size(); ++r) {
        for (const RoomStaticMesh& placed : level.rooms[r].statics) {
            // One that names no static mesh is not drawn either: nothing there.
            if (const StaticMesh* mesh = definition(level, placed.meshId))
                rooms[r].push_back(worldBox(*mesh, placed));
        }
    }
}

bool StaticBoxes::blocks(int32_t room, vec3 a, vec3 b, vec3 seen) const {
    // A room index outside the level, such as -1, has no boxes.
    if (room < 0 || static_cast<size_t>(room) >= rooms.size()) return false;
    for (const BoundingBox& box : rooms[static_cast<size_t>(room)])
        if (segmentMeets(box, a, b) && !within(box, seen, 0.0f)) return true;
    return false;
}

bool StaticBoxes::near(int32_t room, vec3 p, float margin, vec3 seen) const {
    if (room < 0 || static_cast<size_t>(room) >= rooms.size()) return false;
    for (const BoundingBox& box : rooms[static_cast<size_t>(room)])
        if (within(box, p, margin) && !within(box, seen, 0.0f)) return true;
    return false;
}
