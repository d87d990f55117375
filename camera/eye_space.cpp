#include "camera/eye_space.h"

#include <algorithm>
#include <cmath>

#include "level/floor.h"

namespace {

// Handovers and stacked rooms followed for one point; level data holds no
// cycle, and this bounds one that slipped through.
constexpr int MaxHops = 8;
// The longest step of a move: shorter than the clearance, so a step that
// starts clear can never reach into a closed sector.
constexpr float MoveStep = 64.0f;

int32_t cellOrigin(int32_t v) { return (v >= 0 ? v / SectorSize : (v - SectorSize + 1) / SectorSize) * SectorSize; }

int32_t whole(float v) { return wholeUnits(std::floor(v)); }

bool insideGrid(const Room& r, int32_t x, int32_t z) {
    int64_t dx = int64_t{x} - r.info.x, dz = int64_t{z} - r.info.z;
    return dx >= 0 && dz >= 0 && dx < int64_t{r.xSectors} * SectorSize && dz < int64_t{r.zSectors} * SectorSize;
}

// The open space over (x, z): the room its sector belongs to after
// handovers, with the floor of the lowest room stacked below and the ceiling
// of the highest above. Closed in a wall and outside the room's grid.
struct Column {
    bool open = false;
    int32_t room = 0;
    float floor = 0, ceiling = 0;
};

Column columnAt(const LevelData& level, int32_t room, int32_t x, int32_t z) {
    Column c;
    for (int hop = 0; hop < MaxHops; ++hop) {
        if (!insideGrid(level.rooms[room], x, z)) return c;
        FloorSample s;
        sampleFloor(level, room, x, z, s, false, NoRoom);
        if (s.roomNext != NoRoom) {
            room = s.roomNext;
            continue;
        }
        if (s.floor <= s.ceiling) return c;
        sampleFloor(level, room, x, z, s, true, NoRoom);
        c.open = true;
        c.room = room;
        c.floor = static_cast<float>(s.floor);
        c.ceiling = static_cast<float>(s.ceiling);
        return c;
    }
    return c;
}

// Whether p lies in room's own open space: inside its grid, in a sector that
// hands over nowhere, between that sector's floor and ceiling.
bool holdsOwn(const LevelData& level, int32_t room, vec3 p) {
    int32_t x = whole(p.x), z = whole(p.z);
    if (!insideGrid(level.rooms[room], x, z)) return false;
    FloorSample s;
    sampleFloor(level, room, x, z, s, false, NoRoom);
    return s.roomNext == NoRoom && s.ceiling < s.floor && static_cast<float>(s.ceiling) <= p.y &&
           p.y <= static_cast<float>(s.floor);
}

// The room reached from `room` by following p through handovers and into the
// rooms below and above; -1 when p ends in closed space on the way.
int32_t followTo(const LevelData& level, int32_t room, vec3 p) {
    int32_t x = whole(p.x), z = whole(p.z);
    for (int hop = 0; hop < MaxHops; ++hop) {
        if (!insideGrid(level.rooms[room], x, z)) return -1;
        FloorSample s;
        sampleFloor(level, room, x, z, s, false, NoRoom);
        int32_t next = NoRoom;
        if (s.roomNext != NoRoom) {
            next = s.roomNext;
        } else if (s.floor <= s.ceiling) {
            return -1;
        } else if (p.y > static_cast<float>(s.floor)) {
            next = s.roomBelow;
        } else if (p.y < static_cast<float>(s.ceiling)) {
            next = s.roomAbove;
        } else {
            return room;
        }
        if (next == NoRoom) return -1;
        room = next;
    }
    return -1;
}

// Half-way when the gap is narrower than twice the clearance.
float clampBetween(float y, float ceiling, float floor, float clearance) {
    float low = ceiling + clearance, high = floor - clearance;
    if (low > high) return (ceiling + floor) * 0.5f;
    if (y < low) return low;
    if (y > high) return high;
    return y;
}

}  // namespace

int32_t roomHolding(const LevelData& level, int32_t room, vec3 p) {
    int32_t found = followTo(level, room, p);
    if (found >= 0) return found;
    for (size_t i = 0; i < level.rooms.size(); ++i)
        if (holdsOwn(level, static_cast<int32_t>(i), p)) return static_cast<int32_t>(i);
    return -1;
}

bool keepClear(const LevelData& level, EyePlace& place, float clearance) {
    vec3& p = place.position;
    int32_t ix = whole(p.x), iz = whole(p.z);
    Column own = columnAt(level, place.room, ix, iz);
    if (!own.open) return false;
    p.y = clampBetween(p.y, own.ceiling, own.floor, clearance);

    // Sideways: away from each neighbouring sector within the clearance that
    // is closed at the eye's height, the sides first, then a corner.
    int32_t cellX = cellOrigin(ix), cellZ = cellOrigin(iz);
    auto closed = [&](int sx, int sz) {
        int32_t qx = sx < 0 ? cellX - 1 : sx > 0 ? cellX + SectorSize : ix;
        int32_t qz = sz < 0 ? cellZ - 1 : sz > 0 ? cellZ + SectorSize : iz;
        Column n = columnAt(level, own.room, qx, qz);
        return !n.open || n.ceiling > p.y - clearance || n.floor < p.y + clearance;
    };
    // How far p must move along one axis to keep clear of the side toward s.
    auto shortfall = [&](float f, int s) { return s < 0 ? clearance - f : f - (SectorSize - clearance); };
    auto side = [&](float f) { return f < clearance ? -1 : f > SectorSize - clearance ? 1 : 0; };
    auto keepOff = [&](float& v, int32_t origin, int s) {
        v = s < 0 ? static_cast<float>(origin) + clearance : static_cast<float>(origin + SectorSize) - clearance;
    };
    int sx = side(p.x - static_cast<float>(cellX)), sz = side(p.z - static_cast<float>(cellZ));
    if (sx != 0 && closed(sx, 0)) {
        keepOff(p.x, cellX, sx);
        sx = 0;
    }
    if (sz != 0 && closed(0, sz)) {
        keepOff(p.z, cellZ, sz);
        sz = 0;
    }
    if (sx != 0 && sz != 0 && closed(sx, sz)) {
        if (shortfall(p.x - static_cast<float>(cellX), sx) <= shortfall(p.z - static_cast<float>(cellZ), sz)) {
            keepOff(p.x, cellX, sx);
        } else {
            keepOff(p.z, cellZ, sz);
        }
    }
    int32_t holder = roomHolding(level, own.room, p);
    place.room = holder >= 0 ? holder : own.room;
    return true;
}

EyePlace moveEye(const LevelData& level, const EyePlace& from, vec3 to, float clearance) {
    vec3 way = to - from.position;
    float distance = length(way);
    if (distance == 0.0f) return from;
    int steps = std::max(1, static_cast<int>(std::ceil(distance / MoveStep)));
    EyePlace at = from;
    bool met = false;
    for (int i = 1; i <= steps; ++i) {
        // Until something is met the steps lie exactly on the way, so that an
        // unhindered move ends exactly where it was asked to.
        EyePlace next = at;
        if (met) {
            next.position = at.position + way / static_cast<float>(steps);
        } else {
            next.position = i == steps ? to : from.position + way * (static_cast<float>(i) / static_cast<float>(steps));
        }
        vec3 asked = next.position;
        if (!keepClear(level, next, clearance)) break;
        if (!(next.position == asked)) met = true;
        at = next;
    }
    return at;
}
