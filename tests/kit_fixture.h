// What the small levels of the tests share: a level kit with a texture for
// room faces, and the way a built level becomes a World (through the file
// bytes, as the game reads it).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/world_builder.h"
#include "core/reader.h"
#include "tools/levelkit/builder.h"
#include "tools/levelkit/writer.h"

// A builder holding one stone tile whose first cell is ObjectTexture 0, the
// texture a room grid's faces take unless told otherwise.
inline LevelBuilder stoneKit() {
    LevelBuilder kit;
    int32_t tile = kit.addTile(materialTile({Material::Stone}));
    kit.addObjectTexture(cellTexture(static_cast<uint16_t>(tile), 0));
    return kit;
}

// Writes the level, loads it and builds a logic-only World; fails the test
// (and returns null) when the level does not load.
inline std::unique_ptr<World> loadLogicWorld(const LevelData& level) {
    std::vector<uint8_t> bytes = writeLevel(level);
    Reader reader = memoryReader(bytes.data(), static_cast<int32_t>(bytes.size()));
    LevelError error;
    std::unique_ptr<World> world = buildWorld(reader, WorldOptions{false}, error);
    EXPECT_TRUE(world) << formatLevelError("fixture", error);
    return world;
}
