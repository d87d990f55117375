// Small levels for the camera, built with the level kit.
#pragma once
#include <cstdint>

#include "level/level_data.h"
#include "tools/levelkit/builder.h"

// Room 0, the hall: 10 x 10 sectors at the origin, floor 0, ceiling -4096,
// open to its bounds but for a row of wall sectors along z 0..1024 and one
// wall sector at x 8192..9216, z 5120..6144; its cell x 9216..10240,
// z 7168..8192 is a doorway into room 2, the east room (4 x 10 sectors from
// x 8192, its first column wall). Room 1, the annex, lies apart: 4 x 4
// sectors at x 20480.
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

// The kit holding the level, for tests that add to it.
LevelBuilder cameraKit();
LevelData cameraLevel();
