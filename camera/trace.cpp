#include "camera/trace.h"

#include <cmath>
#include <vector>

namespace {

// Points of a way are tested this far apart: far less than a sector, so no
// wall is stepped over, and near enough that the way never cuts deeply across
// the corner of one.
constexpr float SightStep = 32.0f;

// The points of the way from `from` to `to` with the room of each, up to the
// first one in closed space or behind a static; the first is `from` itself.
struct Way {
    std::vector<EyePlace> open;
    bool blocked = false;
};

Way marchWay(const EyeWorld& world, int32_t room, vec3 from, vec3 to) {
    Way way;
    int32_t start = followRoom(world.level, room, from);
    way.open.push_back({from, start >= 0 ? start : room});
    vec3 span = to - from;
    int steps = std::max(1, static_cast<int>(std::ceil(length(span) / SightStep)));
    for (int i = 1; i <= steps; ++i) {
        const EyePlace& last = way.open.back();
        vec3 p = i == steps ? to : from + span * (static_cast<float>(i) / static_cast<float>(steps));
        int32_t next = followRoom(world.level, last.room, p);
        if (next < 0 || world.statics.blocks(last.room, last.position, p, from) ||
            (next != last.room && world.statics.blocks(next, last.position, p, from))) {
            way.blocked = true;
            return way;
        }
        way.open.push_back({p, next});
    }
    return way;
}

}  // namespace

bool isWayOpen(const EyeWorld& world, int32_t room, vec3 from, vec3 to, int32_t* reached) {
    Way way = marchWay(world, room, from, to);
    if (reached) *reached = way.open.back().room;
    return !way.blocked;
}

bool keepsClearance(const EyeWorld& world, const EyePlace& place, vec3 seen) {
    EyePlace kept = place;
    return keepClear(world.level, kept, world.clearance) && kept.position == place.position &&
           !world.statics.near(place.room, place.position, world.clearance, seen);
}

bool traceCameraPosition(const EyeWorld& world, int32_t room, vec3 from, vec3 to, EyePlace& out) {
    Way way = marchWay(world, room, from, to);
    for (size_t k = way.open.size(); k-- > 1;) {
        EyePlace place = way.open[k];
        if (!keepClear(world.level, place, world.clearance)) continue;
        if (world.statics.near(place.room, place.position, world.clearance, from)) continue;
        // A point moved onto its clearance has left the way: it must still be
        // in sight of where the way began.
        bool moved = !(place.position == way.open[k].position);
        if (moved && !isWayOpen(world, way.open[0].room, from, place.position)) continue;
        out = place;
        return true;
    }
    out = way.open[0];
    keepClear(world.level, out, world.clearance);
    return false;
}
