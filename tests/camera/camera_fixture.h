// Small levels for the camera, built in code and passed through the level
// writer and the loader.
#pragma once
#include <cstdint>
#include <memory>

#include "entity/world.h"
#include "level/level_data.h"

// Room 0, the hall: 10 x 10 sectors at the origin, floor 0, ceiling -4096,
// with a row of wall sectors along z 0..1024 and one wall sector at
// x 8192..9216, z 5120..6144; its cell x 9216..10240, z 7168..8192 is a
// doorway into room 2, the east room (4 x 10 sectors from x 8192). Room 1,
// the annex, lies apart: 4 x 4 sectors at x 20480.
// Camera spot 0 lies in the annex, spot 1 in the hall. Item 0 (the owner) and
// Item 1 (something to look at) stand in the hall; neither gets an actor.
namespace camfix {
constexpr int32_t HallRoom = 0;
constexpr int32_t AnnexRoom = 1;
constexpr int32_t EastRoom = 2;
constexpr int32_t Ceiling = -4096;
constexpr int32_t WallRowEnd = 1024;  // z of the wall row's open edge
constexpr int32_t AnnexSpot = 0;
constexpr int32_t HallSpot = 1;
constexpr int32_t OwnerItem = 0;
constexpr int32_t LookItem = 1;
}  // namespace camfix

LevelData cameraLevel();

// Writes, loads and builds a logic-only World; fails the test (and returns
// null) when the fixture does not load.
std::unique_ptr<World> buildCameraWorld(const LevelData& level);
