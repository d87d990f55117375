#include "level/floor.h"

#include <algorithm>

namespace {

// The rooms on the way to the current query: a link back into one of them
// would loop for ever, so it is not followed.
struct Path {
    static constexpr int Capacity = 32;
    int32_t rooms[Capacity];
    int count = 0;

    bool contains(int32_t room) const { return std::find(rooms, rooms + count, room) != rooms + count; }
    bool push(int32_t room) {
        if (count == Capacity) return false;
        rooms[count++] = room;
        return true;
    }
};

int32_t slopeTerm(int32_t offset, bool fromFarEdge, int32_t slope) {
    return ((fromFarEdge ? offset - 1024 : offset) * slope) >> 2;
}

// Walks the sector's floor-data list from word index, updating sample.
void readFloorList(const LevelData& level, size_t index, int32_t dx, int32_t dz,
                   FloorSample& s) {
    const uint16_t* fd = level.floorData.data();
    for (;;) {
        uint16_t w = fd[index++];
        switch (w & 0xFF) {
            case FloorHandover:
                s.roomNext = fd[index++];
                break;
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
            default:
                break;
        }
        if (w & FloorEndBit) return;
    }
}

void sampleIn(const LevelData& level, int32_t room, int32_t x, int32_t z, FloorSample& s,
              bool follow, int32_t fromRoom, Path path) {
    for (;;) {
        if (!path.push(room)) return;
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
            if (s.roomBelow != NoRoom && s.roomBelow != fromRoom && !path.contains(s.roomBelow)) {
                FloorSample t;
                sampleIn(level, s.roomBelow, x, z, t, true, room, path);
                s.floor = t.floor;
            }
            if (s.roomAbove != NoRoom && s.roomAbove != fromRoom && !path.contains(s.roomAbove)) {
                FloorSample t;
                sampleIn(level, s.roomAbove, x, z, t, true, room, path);
                s.ceiling = t.ceiling;
            }
        }
        if (sector->floorIndex != 0) readFloorList(level, sector->floorIndex, dx, dz, s);
        if (!follow || s.roomNext == NoRoom || path.contains(s.roomNext)) return;
        room = s.roomNext;
    }
}

}  // namespace

const Sector* findSector(const LevelData& level, int32_t room, int32_t x, int32_t z, int32_t& dx,
                         int32_t& dz) {
    const Room& r = level.rooms[room];
    // 64-bit differences: a far-away point must clamp, not overflow.
    dx = static_cast<int32_t>(std::clamp<int64_t>(int64_t{x} - r.info.x, 0, (r.xSectors - 1) * 1024));
    dz = static_cast<int32_t>(std::clamp<int64_t>(int64_t{z} - r.info.z, 0, (r.zSectors - 1) * 1024));
    const Sector* s = &r.sectors[r.zSectors * (dx / 1024) + (dz / 1024)];
    dx %= 1024;
    dz %= 1024;
    return s;
}

void sampleFloor(const LevelData& level, int32_t room, int32_t x, int32_t z, FloorSample& sample,
                 bool follow, int32_t fromRoom) {
    sampleIn(level, room, x, z, sample, follow, fromRoom, Path{});
}
