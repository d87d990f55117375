#include "level/floor.h"

#include <algorithm>
#include <cmath>

#include "core/math.h"

namespace {

// Every room visited follows both its room below and its room above, so
// links that branch at each step would make one query visit rooms
// exponentially often. A query visits at most this many rooms; a real level
// needs a handful, and a plain chain of this many rooms is still followed to
// its end.
constexpr int32_t MaxRoomVisits = 64;

// The rooms on the way to the current query: a link back into one of them
// would loop for ever, so it is not followed.
struct Path {
    int32_t rooms[MaxRoomVisits];
    int count = 0;

    bool contains(int32_t room) const { return std::find(rooms, rooms + count, room) != rooms + count; }
    void push(int32_t room) { rooms[count++] = room; }
};

int32_t slopeTerm(int32_t offset, bool fromFarEdge, int32_t slope) {
    return ((fromFarEdge ? offset - SectorSize : offset) * slope) >> 2;
}

// Walks the sector's floor-data list from word index, updating sample.
void readFloorList(const LevelData& level, size_t index, int32_t dx, int32_t dz, FloorSample& s) {
    const uint16_t* fd = level.floorData.data();
    for (;;) {
        uint16_t w = fd[index++];
        switch (w & 0xFF) {
            case FloorHandover: s.roomNext = fd[index++]; break;
            case FloorSlope: {
                uint16_t o = fd[index++];
                int32_t lo = static_cast<int8_t>(o & 0xFF), hi = static_cast<int8_t>(o >> 8);
                s.slopeX = lo;
                s.slopeZ = hi;
                s.floor -= slopeTerm(dx, lo > 0, lo) + slopeTerm(dz, hi > 0, hi);
                break;
            }
            case CeilingSlope: {
                uint16_t o = fd[index++];
                int32_t lo = static_cast<int8_t>(o & 0xFF), hi = static_cast<int8_t>(o >> 8);
                s.ceiling += slopeTerm(dz, hi > 0, hi) - slopeTerm(dx, lo < 0, lo);
                break;
            }
            case FloorTrigger: {
                s.actionCount = 0;
                s.triggerType = (w >> 8) & 0x7F;
                s.triggerInfo = fd[index++];
                uint16_t a;
                do {
                    a = fd[index++];
                    // Validation admits no longer trigger; the bound keeps the array safe.
                    if (s.actionCount < MaxTriggerWords) s.actions[s.actionCount++] = a;
                } while (!(a & FloorEndBit));
                break;
            }
            default: break;
        }
        if (w & FloorEndBit) return;
    }
}

void sampleIn(const LevelData& level, int32_t room, int32_t x, int32_t z, FloorSample& s, bool follow,
              int32_t fromRoom, Path path, int32_t& visits) {
    auto canEnter = [&](int32_t next) {
        return next != NoRoom && next != fromRoom && !path.contains(next) && visits < MaxRoomVisits;
    };
    for (;;) {
        path.push(room);
        ++visits;
        int32_t dx = 0, dz = 0;
        const Sector* sector = findSector(level, room, x, z, dx, dz);
        s.floor = sector->floor * 256;
        s.ceiling = sector->ceiling * 256;
        s.slopeX = s.slopeZ = 0;
        s.roomNext = NoRoom;
        s.roomBelow = sector->roomBelow;
        s.roomAbove = sector->roomAbove;
        s.actionCount = 0;
        s.triggerType = 0;
        if (follow) {
            if (canEnter(s.roomBelow)) {
                FloorSample t;
                sampleIn(level, s.roomBelow, x, z, t, true, room, path, visits);
                s.floor = t.floor;
            }
            if (canEnter(s.roomAbove)) {
                FloorSample t;
                sampleIn(level, s.roomAbove, x, z, t, true, room, path, visits);
                s.ceiling = t.ceiling;
            }
        }
        if (sector->floorIndex != 0) readFloorList(level, sector->floorIndex, dx, dz, s);
        // A handover keeps the caller's fromRoom; rooms on the path stay barred.
        if (!follow || s.roomNext == NoRoom || path.contains(s.roomNext) || visits >= MaxRoomVisits) return;
        room = s.roomNext;
    }
}

}  // namespace

int32_t floorUnits(float v) { return wholeUnits(std::floor(v)); }

int32_t sectorEdge(int32_t v) {
    int32_t edge = v / SectorSize * SectorSize;
    return edge > v ? edge - SectorSize : edge;
}

const Sector* findSector(const LevelData& level, int32_t room, int32_t x, int32_t z, int32_t& dx,
                         int32_t& dz) {
    const Room& r = level.rooms[room];
    // 64-bit differences: a far-away point must clamp, not overflow.
    dx = static_cast<int32_t>(std::clamp<int64_t>(int64_t{x} - r.info.x, 0, (r.xSectors - 1) * SectorSize));
    dz = static_cast<int32_t>(std::clamp<int64_t>(int64_t{z} - r.info.z, 0, (r.zSectors - 1) * SectorSize));
    const Sector* s = &r.sectors[r.zSectors * (dx / SectorSize) + (dz / SectorSize)];
    dx %= SectorSize;
    dz %= SectorSize;
    return s;
}

void sampleFloor(const LevelData& level, int32_t room, int32_t x, int32_t z, FloorSample& sample, bool follow,
                 int32_t fromRoom) {
    int32_t visits = 0;
    sampleIn(level, room, x, z, sample, follow, fromRoom, Path{}, visits);
}
