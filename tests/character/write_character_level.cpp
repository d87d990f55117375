// Writes the character's end-to-end levels, with the character standing at
// (1536, 0, 1536) (the water level: (1536, 0, 2560)) facing +z:
//   ledge N  a room 4 sectors wide along +z whose floor rises N x 256 at
//            z = 4096;
//   water    a dry room whose far half (z >= 4096) opens down into a water
//            room at y = 256, 256 below the dry floor; the water is 2048 deep;
//   slope    a steep slope from z = 3072 down to a floor 1024 lower at
//            z = 4096;
//   pickup   the ledge level without its ledge, and a pickup (type 84) on
//            the floor at (1536, 0, 1700).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "level/ids.h"
#include "tools/levelkit/character.h"
#include "tools/levelkit/writer.h"

namespace {

Room dryRoom() {
    Room r;
    r.info = {0, 0, 0, -4096};
    r.xSectors = 4;
    r.zSectors = 8;
    r.sectors.assign(32, Sector{0, 0, NoRoom, 0, NoRoom, -16});
    r.ambient = 1000;
    return r;
}

// The far half of the dry room: sector rows 4 to 7.
template <typename F>
void farHalf(Room& r, F f) {
    for (int sx = 0; sx < 4; ++sx)
        for (int sz = 4; sz < 8; ++sz) f(r.sectors[sx * 8 + sz]);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: write_character_level FILE (ledge N | water)\n");
        return 2;
    }
    LevelData l;
    l.version = 0x20;
    l.tileCount = 1;
    l.tiles.assign(TileSize, 0);
    l.floorData = {0};
    l.soundMap.fill(-1);
    Room dry = dryRoom();
    int32_t startZ = 1536;
    if (std::strcmp(argv[2], "ledge") == 0 && argc > 3) {
        int8_t rise = static_cast<int8_t>(std::atoi(argv[3]));
        farHalf(dry, [rise](Sector& s) { s.floor = static_cast<int8_t>(-rise); });
        l.rooms = {dry};
    } else if (std::strcmp(argv[2], "pickup") == 0) {
        l.rooms = {dry};
    } else if (std::strcmp(argv[2], "slope") == 0) {
        // Slope words: function 2 with the end bit, then x slope 0, z slope -4
        // (the floor sinks 1024 over the sector).
        l.floorData = {0, 0x8002, 0xFC00};
        for (int sx = 0; sx < 4; ++sx) dry.sectors[sx * 8 + 3].floorIndex = 1;
        farHalf(dry, [](Sector& s) { s.floor = 4; });
        l.rooms = {dry};
    } else if (std::strcmp(argv[2], "water") == 0) {
        farHalf(dry, [](Sector& s) {
            s.floor = 1;
            s.roomBelow = 1;
        });
        Room water;
        water.info = {0, 4096, 2304, 256};
        water.xSectors = water.zSectors = 4;
        water.sectors.assign(16, Sector{0, 0, NoRoom, 9, 0, 1});
        water.flags = RoomFlagWater;
        l.rooms = {dry, water};
        // The splash on entering the water.
        SpriteTexture splash;
        splash.width = splash.height = 256;
        l.spriteTextures.assign(4, splash);
        l.spriteSequences = {{TypeSplash, 4, 0}};
        startZ = 2560;
    } else {
        std::fprintf(stderr, "write_character_level: unknown level %s\n", argv[2]);
        return 2;
    }
    if (!addCharacter(l)) return 1;
    Item it;
    it.type = TypePlayer;
    it.x = 1536;
    it.z = startZ;
    it.intensity = -1;
    l.items = {it};
    if (std::strcmp(argv[2], "pickup") == 0) {
        Item pickup = it;
        pickup.type = 84;
        pickup.z = 1700;
        l.items.push_back(pickup);
    }
    l.itemCount = static_cast<uint32_t>(l.items.size());
    if (!saveLevel(l, argv[1])) {
        std::fprintf(stderr, "write_character_level: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
