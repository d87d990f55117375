#include "camera/eye_space.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "level/floor.h"

namespace {

// Handovers and stacked rooms followed for one point; level data holds no
// cycle, and this bounds one that slipped through.
constexpr int MaxHops = 8;

bool insideGrid(const Room& r, int32_t x, int32_t z) {
    int64_t dx = int64_t{x} - r.info.x, dz = int64_t{z} - r.info.z;
    return dx >= 0 && dz >= 0 && dx < int64_t{r.xSectors} * SectorSize &&
           dz < int64_t{r.zSectors} * SectorSize;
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
    int32_t x = floorUnits(p.x), z = floorUnits(p.z);
    if (!insideGrid(level.rooms[room], x, z)) return false;
    FloorSample s;
    sampleFloor(level, room, x, z, s, false, NoRoom);
    return s.roomNext == NoRoom && s.ceiling < s.floor && static_cast<float>(s.ceiling) <= p.y &&
           p.y <= static_cast<float>(s.floor);
}

// Half-way when the gap is narrower than twice the clearance.
float clampBetween(float y, float ceiling, float floor, float clearance) {
    float low = ceiling + clearance, high = floor - clearance;
    if (low > high) return (ceiling + floor) * 0.5f;
    if (y < low) return low;
    if (y > high) return high;
    return y;
}

// The open space of one sector where it lies within `reach` of p across x
// and z: the corners of that part, where a sloping floor or ceiling comes
// nearest, and p's own place when it lies inside. Closed when any is.
Column columnNear(const LevelData& level, int32_t room, int32_t cellX, int32_t cellZ, vec3 p, float reach) {
    auto within = [&](float v, int32_t edge) {
        float low = std::max(v - reach, static_cast<float>(edge));
        float high = std::min(v + reach, static_cast<float>(edge + SectorSize - 1));
        return std::pair{floorUnits(low), floorUnits(high)};
    };
    auto [x0, x1] = within(p.x, cellX);
    auto [z0, z1] = within(p.z, cellZ);
    Column tightest;
    const int32_t points[4][2] = {{x0, z0}, {x1, z0}, {x0, z1}, {x1, z1}};
    for (const auto& q : points) {
        Column c = columnAt(level, room, q[0], q[1]);
        if (!c.open) return c;
        if (!tightest.open) {
            tightest = c;
        } else {
            tightest.floor = std::min(tightest.floor, c.floor);
            tightest.ceiling = std::max(tightest.ceiling, c.ceiling);
        }
    }
    return tightest;
}

}  // namespace

int32_t followRoom(const LevelData& level, int32_t room, vec3 p) {
    int32_t x = floorUnits(p.x), z = floorUnits(p.z);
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

int32_t roomHolding(const LevelData& level, int32_t room, vec3 p) {
    int32_t found = followRoom(level, room, p);
    if (found >= 0) return found;
    for (size_t i = 0; i < level.rooms.size(); ++i)
        if (holdsOwn(level, static_cast<int32_t>(i), p)) return static_cast<int32_t>(i);
    return -1;
}

bool keepClear(const LevelData& level, EyePlace& place, float clearance) {
    vec3& p = place.position;
    int32_t ix = floorUnits(p.x), iz = floorUnits(p.z);
    int32_t cellX = sectorEdge(ix), cellZ = sectorEdge(iz);
    if (!columnAt(level, place.room, ix, iz).open) return false;
    Column own = columnNear(level, place.room, cellX, cellZ, p, clearance);
    if (!own.open) return false;
    p.y = clampBetween(p.y, own.ceiling, own.floor, clearance);
    bool roomy = own.floor - own.ceiling >= 2.0f * clearance;

    // Sideways: away from each neighbouring sector within the clearance that
    // is closed at the eye's height, the sides first, then a corner.
    auto closed = [&](int sx, int sz) {
        int32_t x = cellX + sx * SectorSize, z = cellZ + sz * SectorSize;
        Column n = columnNear(level, own.room, x, z, p, clearance);
        return !n.open || n.ceiling > p.y - clearance || n.floor < p.y + clearance;
    };
    // How far p must move along one axis to keep clear of the side toward s.
    auto shortfall = [&](float f, int s) { return s < 0 ? clearance - f : f - (SectorSize - clearance); };
    auto side = [&](float f) { return f < clearance ? -1 : f > SectorSize - clearance ? 1 : 0; };
    auto keepOff = [&](float& v, int32_t origin, int s) {
        v = s < 0 ? static_cast<float>(origin) + clearance
                  : static_cast<float>(origin + SectorSize) - clearance;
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
        if (shortfall(p.x - static_cast<float>(cellX), sx) <=
            shortfall(p.z - static_cast<float>(cellZ), sz)) {
            keepOff(p.x, cellX, sx);
        } else {
            keepOff(p.z, cellZ, sz);
        }
    }
    int32_t holder = roomHolding(level, own.room, p);
    place.room = holder >= 0 ? holder : own.room;
    return roomy;
}
