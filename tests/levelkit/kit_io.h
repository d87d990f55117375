#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/loader.h"
#include "tools/levelkit/builder.h"
#include "tools/levelkit/writer.h"

// Writes the level as file bytes and loads them back, as the game would.
inline ::testing::AssertionResult reload(const LevelData& level, LevelData& loaded) {
    std::vector<uint8_t> bytes = writeLevel(level);
    Reader r = memoryReader(bytes.data(), static_cast<int32_t>(bytes.size()));
    LevelError error;
    if (!loadLevel(loaded, r, error))
        return ::testing::AssertionFailure() << formatLevelError("built", error);
    return ::testing::AssertionSuccess();
}

struct Vec3i {
    int64_t x, y, z;
};

// The right-hand normal of a room face's first three corners.
inline Vec3i faceNormal(const Room& room, const uint16_t* corners) {
    const RoomVertex &a = room.vertices[corners[0]], &b = room.vertices[corners[1]],
                     &c = room.vertices[corners[2]];
    int64_t ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    int64_t vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    return {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
}
