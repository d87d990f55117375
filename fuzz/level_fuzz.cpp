// Feeds arbitrary bytes to the level loader. A level that validates must
// then answer floor queries anywhere in and around every room, with and
// without following links, and must write back to a file that loads again
// to the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "level/floor.h"
#include "level/loader.h"
#include "tools/levelkit/writer.h"

namespace {

void queryFloors(const LevelData& level) {
    const int32_t rooms = static_cast<int32_t>(level.rooms.size());
    for (int32_t r = 0; r < rooms; ++r) {
        const Room& room = level.rooms[r];
        int32_t xEnd = room.xSectors * 1024 + 1024, zEnd = room.zSectors * 1024 + 1024;
        int32_t step = room.xSectors * room.zSectors > 64 ? 1024 : 341;
        for (int32_t x = -1024; x <= xEnd; x += step)
            for (int32_t z = -1024; z <= zEnd; z += step)
                for (bool follow : {false, true}) {
                    FloorSample s;
                    sampleFloor(level, r, room.info.x + x, room.info.z + z, s, follow, NoRoom);
                    sampleFloor(level, r, room.info.x + x, room.info.z + z, s, follow, (r + 1) % rooms);
                    if (s.actionCount < 0 || s.actionCount > MaxTriggerWords) __builtin_trap();
                }
        int32_t dx = 0, dz = 0;
        findSector(level, r, INT32_MIN, INT32_MAX, dx, dz);
        findSector(level, r, INT32_MAX, INT32_MIN, dx, dz);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > INT32_MAX) return 0;
    Reader reader = memoryReader(data, static_cast<int32_t>(size));
    LevelData level;
    LevelError error;
    if (!loadLevel(level, reader, error)) {
        if (error.detail.empty() || error.block.empty()) __builtin_trap();  // a failure says why
        return 0;
    }
    queryFloors(level);

    std::vector<uint8_t> written = writeLevel(level);
    Reader again = memoryReader(written.data(), static_cast<int32_t>(written.size()));
    LevelData reloaded;
    if (!loadLevel(reloaded, again, error) || writeLevel(reloaded) != written) __builtin_trap();
    return 0;
}
