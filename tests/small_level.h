// One lit room of 4 x 4 sectors and the spare item slots: the least level the
// programs start on, for tests that start them.
#pragma once
#include <string>

#include "tools/levelkit/writer.h"

inline bool writeSmallLevel(const std::string& path) {
    LevelData level;
    Room room;
    room.info = {0, 0, 0, -2048};
    room.xSectors = room.zSectors = 4;
    room.sectors.resize(16);
    for (auto& s : room.sectors) {
        s.floor = 0;
        s.ceiling = -8;
    }
    level.rooms.push_back(room);
    level.items.assign(SpareItemSlots, Item{});
    level.itemCapacity = SpareItemSlots;
    level.soundMap.fill(-1);
    return saveLevel(level, path);
}
