#include "player/solid_objects.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "entity/world.h"

namespace {

// The heights that sort a box against the player's body: the feet, the top
// of the highest step it may take and the top of its head (y grows downward).
struct Body {
    float stepTop, head;
    Body(float feet, int32_t height) : stepTop(feet - SolidStepUp), head(feet - static_cast<float>(height)) {}
};

// The box reaches into the body above the step and below the top of the head.
bool fillsBody(const BoundingBox& b, const Body& body) {
    return b.min.y < body.stepTop && b.max.y > body.head;
}

// The point lies inside the box's outline seen from above (not on its edge).
bool overOutline(const BoundingBox& b, vec3 p) {
    return b.min.x < p.x && p.x < b.max.x && b.min.z < p.z && p.z < b.max.z;
}

// The horizontal path from a to b passes through the inside of the box's
// outline, so no step jumps over a thin box: the slab test on x and z.
bool pathEnters(const BoundingBox& box, vec3 a, vec3 b) {
    const float from[2] = {a.x, a.z}, to[2] = {b.x, b.z};
    const float low[2] = {box.min.x, box.min.z}, high[2] = {box.max.x, box.max.z};
    float enter = 0.0f, leave = 1.0f;
    for (int axis = 0; axis < 2; ++axis) {
        float d = to[axis] - from[axis];
        if (d == 0.0f) {
            if (from[axis] <= low[axis] || from[axis] >= high[axis]) return false;
            continue;
        }
        float t0 = (low[axis] - from[axis]) / d, t1 = (high[axis] - from[axis]) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter >= leave) return false;
    }
    return true;
}

// The rooms whose objects can stand in the player's way: its own and those
// its portals open onto (a door stands in one of the two rooms it joins).
// Looking no further keeps the cost with the objects around the player, not
// with every Item of the level. A room with more portals than the list holds
// lets every object count.
class NearRooms {
public:
    NearRooms(const LevelData& level, int32_t room) {
        rooms[count++] = room;
        if (room < 0 || static_cast<size_t>(room) >= level.rooms.size()) return;
        for (const Portal& p : level.rooms[static_cast<size_t>(room)].portals) {
            if (count == Capacity) {
                everywhere = true;
                return;
            }
            rooms[count++] = p.adjoiningRoom;
        }
    }
    bool holds(int32_t room) const {
        for (int32_t i = 0; i < count; ++i)
            if (rooms[i] == room) return true;
        return everywhere;
    }

private:
    static constexpr int32_t Capacity = 16;
    int32_t rooms[Capacity] = {};
    int32_t count = 0;
    bool everywhere = false;
};

// Heights as the sector sample holds them: a floor never inside the box, a
// ceiling never inside it.
int32_t floorOnTop(const BoundingBox& b) { return static_cast<int32_t>(std::floor(b.min.y)); }
int32_t ceilingBelow(const BoundingBox& b) { return static_cast<int32_t>(std::ceil(b.max.y)); }

}  // namespace

bool laySolidObjects(World& world, int32_t self, vec3 from, vec3 to, int32_t height, FloorSample& s) {
    const Body before(from.y, height), after(to.y, height);
    bool blocked = false;
    auto& items = world.level.items;
    const NearRooms near(world.level, items[static_cast<size_t>(self)].room);
    for (size_t i = 0; i < items.size(); ++i) {
        Actor* actor = items[i].actor;
        if (!actor || static_cast<int32_t>(i) == self || !near.holds(items[i].room) || !actor->isSolid())
            continue;
        const BoundingBox box = actor->getBoundingBox();
        if (overOutline(box, from) && fillsBody(box, before)) continue;  // it closed on the player
        if (fillsBody(box, after)) {
            if (!pathEnters(box, from, to)) continue;
            blocked = true;
            s.floor = std::min(s.floor, floorOnTop(box));
        } else if (!overOutline(box, to)) {
            continue;
        } else if (box.min.y >= after.stepTop) {
            int32_t top = floorOnTop(box);
            if (top < s.floor) {
                s.floor = top;
                s.slopeX = 0;
                s.slopeZ = 0;
            }
        } else {
            s.ceiling = std::max(s.ceiling, ceilingBelow(box));
        }
    }
    return blocked;
}
