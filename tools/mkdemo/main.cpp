// Builds the level to play, LEVEL2_DEMO.PHD, into the folder given.
#include <cstdio>
#include <string>

#include "tools/levelkit/writer.h"

namespace {

// One lit room of 4 x 4 sectors with a floor and a ceiling.
LevelData demoLevel() {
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
    return level;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : ".";
    std::string path = folder + "/LEVEL2_DEMO.PHD";
    if (!saveLevel(demoLevel(), path)) {
        std::fprintf(stderr, "kestrune-mkdemo: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
