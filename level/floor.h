// Sector and floor queries: which sector lies under a point of a room, and
// what its floor data says there (heights with slopes, rooms below, above and
// handed over to, the trigger).
#pragma once
#include <cstddef>
#include <cstdint>

#include "level/level_data.h"

// Floor-data function codes (bits 0..7 of a function word).
enum FloorFunction : uint16_t {
    FloorHandover = 1,
    FloorSlope = 2,
    CeilingSlope = 3,
    FloorTrigger = 4,
};
constexpr uint16_t FloorEndBit = 0x8000;

// Trigger types (FloorSample::triggerType): what the player must do, or be,
// for a trigger to fire.
enum TriggerType : int32_t {
    TriggerPlain = 0,
    TriggerStanding = 1,
    TriggerSwitch = 2,
    TriggerKey = 3,
    TriggerWhileActive = 4,
};

// The longest trigger (action words, extra words included) that validation
// admits, and so the capacity of FloorSample::actions.
constexpr int32_t MaxTriggerWords = 63;

struct FloorSample {
    int32_t floor = 0;
    int32_t ceiling = 0;
    int32_t slopeX = 0;
    int32_t slopeZ = 0;
    int32_t roomNext = NoRoom;
    int32_t roomBelow = NoRoom;
    int32_t roomAbove = NoRoom;
    int32_t actionCount = 0;
    int32_t triggerType = 0;
    uint16_t triggerInfo = 0;
    uint16_t actions[MaxTriggerWords] = {};
};

// A position's coordinate as the whole unit at or below it (held within
// +-MaxWholeUnits, NaN reads 0): the coordinate its sector is found from. A
// cast truncates toward zero, which puts a point just west of a sector edge at
// negative x into the sector east of it; flooring treats every edge alike.
int32_t floorUnits(float v);
// The low edge, along one axis, of the sector that holds whole coordinate v.
int32_t sectorEdge(int32_t v);

// The sector of room under (x, z), clamped to the room's grid; dx, dz receive
// the position inside it (0..1023).
const Sector* findSector(const LevelData& level, int32_t room, int32_t x, int32_t z, int32_t& dx,
                         int32_t& dz);

// Fills sample for (x, z) in room. With follow, rooms below and above and
// handovers are followed, never back into fromRoom (255 for none), and a chain
// that returns to a room already visited ends there.
void sampleFloor(const LevelData& level, int32_t room, int32_t x, int32_t z, FloorSample& sample, bool follow,
                 int32_t fromRoom);

// Calls visit(room, sx, sz, sample) for every sector of the level whose floor
// data holds a trigger, sampled at the sector's middle without following
// other rooms, room by room and x-major as the file stores them.
template <typename Visit>
void forEachTrigger(const LevelData& level, Visit&& visit) {
    for (size_t r = 0; r < level.rooms.size(); ++r) {
        const Room& room = level.rooms[r];
        for (int32_t sx = 0; sx < room.xSectors; ++sx)
            for (int32_t sz = 0; sz < room.zSectors; ++sz) {
                if (room.sectors[static_cast<size_t>(sx) * room.zSectors + sz].floorIndex == 0) continue;
                FloorSample s;
                sampleFloor(level, static_cast<int32_t>(r), room.info.x + sx * SectorSize + SectorSize / 2,
                            room.info.z + sz * SectorSize + SectorSize / 2, s, false, NoRoom);
                if (s.actionCount > 0) visit(static_cast<int32_t>(r), sx, sz, s);
            }
    }
}
