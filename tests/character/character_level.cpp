#include "tests/character/character_level.h"

#include <gtest/gtest.h>

#include "app/world_builder.h"
#include "level/ids.h"
#include "tools/levelkit/character.h"
#include "tools/levelkit/writer.h"

LevelData characterLevel() {
    LevelData l;
    l.version = 0x20;
    l.tileCount = 1;
    l.tiles.assign(TileSize, 0);
    Room r;
    r.info = {0, 0, 0, -4096};
    r.xSectors = r.zSectors = 8;
    r.sectors.assign(64, Sector{0, 0, NoRoom, 0, NoRoom, -16});
    r.ambient = 1000;
    l.rooms = {r};
    l.floorData = {0};
    l.soundMap.fill(-1);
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

std::unique_ptr<World> loadCharacterWorld(const LevelData& level) {
    std::vector<uint8_t> bytes = writeLevel(level);
    Reader reader = memoryReader(bytes.data(), static_cast<int32_t>(bytes.size()));
    LevelError error;
    std::unique_ptr<World> w = buildWorld(reader, WorldOptions{false}, error);
    EXPECT_TRUE(w) << error.block << ": " << error.detail;
    return w;
}

int32_t characterKeyCount(const LevelData& level, int32_t anim) {
    const Animation& a = level.animations[anim];
    return (a.lastFrame - a.firstFrame) / a.frameRate + 1;
}

const uint16_t* characterKeyFrame(const LevelData& level, int32_t anim, int32_t k) {
    const Animation& a = level.animations[anim];
    size_t word = (a.frameOffset + static_cast<size_t>(k) * (20 + 4 * CharacterMeshCount)) / 2;
    if (word + 10 + 2 * CharacterMeshCount > level.frameData.size()) return nullptr;
    return &level.frameData[word];
}
