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
#include "tools/levelkit/builder.h"
#include "tools/levelkit/character.h"
#include "tools/levelkit/writer.h"

namespace {

RoomGrid dryRoom() {
    RoomGrid g = openGrid(0, 0, 4, 8, 0, -16);
    g.ambient = 1000;
    return g;
}

// The far half of the dry room: sector rows 4 to 7.
template <typename F>
void farHalf(RoomGrid& g, F f) {
    for (int sx = 0; sx < 4; ++sx)
        for (int sz = 4; sz < 8; ++sz) f(g.at(sx, sz));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: write_character_level FILE (ledge N | water)\n");
        return 2;
    }
    LevelBuilder kit;
    int32_t tile = kit.addTile(materialTile({Material::Stone}));
    kit.addObjectTexture(cellTexture(static_cast<uint16_t>(tile), 0));
    RoomGrid dry = dryRoom();
    int32_t startZ = 1536;
    if (std::strcmp(argv[2], "ledge") == 0 && argc > 3) {
        int8_t rise = static_cast<int8_t>(std::atoi(argv[3]));
        farHalf(dry, [rise](GridSector& s) { s.floor = static_cast<int8_t>(-rise); });
        kit.addRoom(dry);
    } else if (std::strcmp(argv[2], "pickup") == 0) {
        kit.addRoom(dry);
    } else if (std::strcmp(argv[2], "slope") == 0) {
        // Row 3 sinks 1024 along +z (z slope -4) to the far half's floor.
        for (int sx = 0; sx < 4; ++sx) dry.at(sx, 3).floorSlope = Slope{0, -4};
        farHalf(dry, [](GridSector& s) { s.floor = 4; });
        kit.addRoom(dry);
    } else if (std::strcmp(argv[2], "water") == 0) {
        farHalf(dry, [](GridSector& s) {
            s.floor = 1;
            s.roomBelow = 1;
        });
        RoomGrid water = openGrid(0, 4096, 4, 4, 9, 1);
        water.flags = RoomFlagWater;
        for (GridSector& s : water.sectors) s.roomAbove = 0;
        kit.addRoom(dry);
        kit.addRoom(water);
        // The splash on entering the water.
        SpriteTexture splash;
        splash.width = splash.height = 256;
        kit.addSpriteSequence(TypeSplash, std::vector<SpriteTexture>(4, splash));
        startZ = 2560;
    } else {
        std::fprintf(stderr, "write_character_level: unknown level %s\n", argv[2]);
        return 2;
    }
    kit.addItem(TypePlayer, 0, 1536, 0, startZ);
    if (std::strcmp(argv[2], "pickup") == 0) kit.addItem(84, 0, 1536, 0, 1700);
    LevelData l = kit.build();
    if (!addCharacter(l)) return 1;
    if (!saveLevel(l, argv[1])) {
        std::fprintf(stderr, "write_character_level: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
