/*
 * Assembles a one-room level in memory, lets addCharacter fill in the model, and looks up key
 * frames in any level so built.
 */
#include "tests/character/character_level.h"

#include <gtest/gtest.h>

#include "app/world_builder.h"
#include "entity/keyframe.h"
#include "level/ids.h"
#include "tools/levelkit/character.h"

LevelData characterLevel() {
    LevelData l;
    l.version = 0x20;
    l.tileCount = 1;
    l.tiles.assign(TileSize, 0);
    Room r;
    r.info = {0, 0, 0, -4096};
    r.xSectors = r.zSectors = 8;
    // Heights here count 256 units: -16 * 256 = -4096, matching info.
    r.sectors.assign(64, Sector{0, 0, NoRoom, 0, NoRoom, -16});
    r.ambient = 1000;
    l.rooms = {r};
    l.floorData = {0};
    l.soundMap.fill(-1);
    // A failure is reported but the level is still returned.
    EXPECT_TRUE(addCharacter(l));
    Item it;
    it.type = TypePlayer;
    it.room = 0;
    it.x = CharacterX;
    it.z = CharacterZ;
    it.intensity = -1;
    l.items = {it};
    l.itemCount = 1;
    return l;
}

// anim is not range-checked.
const uint16_t* characterKeyFrame(const LevelData& level, int32_t anim, int32_t k) {
    return keyFrame(level, level.animations[anim], k, CharacterMeshCount);
}
