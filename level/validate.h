#pragma once
#include "level/file_offsets.h"
#include "level/level_data.h"
#include "level/loader.h"

#include <string>

// Every coordinate a level places something at (room grids and heights,
// Items, camera spots) lies within this many units of the origin: 16384
// sectors each way, where a float still holds every whole unit and no sum of
// two coordinates, or of a coordinate and any distance the engine adds to
// it, comes near the 32-bit limit.
constexpr int64_t MaxWorldCoordinate = int64_t{1} << 24;

// The largest index each of the room's lists names; the loader takes it
// right after reading the room, while its arrays are still in the cache.
RoomLargest largestIndices(const Room& room);

// Checks every count, index and offset that runtime code follows against what
// it points into, and every coordinate against MaxWorldCoordinate. False with
// error filled on the first fault.
bool validateLevel(const LevelData& level, const FileOffsets& offsets, LevelError& error);

// Whether (x, z) lies over the room's sector grid (its far edges outside).
bool roomGridHolds(const Room& room, int64_t x, int64_t z);

// The first room over whose grid (x, z) lies and whose heights (yTop to
// yBottom) hold y; -1 when there is none.
int32_t roomHoldingPoint(const LevelData& level, int64_t x, int64_t y, int64_t z);

// Every actor starts where its Item says and tracks its room from there, so
// an Item outside the grid of the room it names is moved to the room that
// holds it (kestrune-levelinfo --check warns of it). One that no room holds
// stays as it is: the player among those is left out (playerCanPlay).
void placeItemsInTheirRooms(LevelData& level);

// Whether the player Item at index item can play: its type names a model, so
// the level has the pose and the animation it starts in, and it stands over
// the grid of its room. A level whose player cannot play still loads; the
// World leaves that player out and the level plays with the still camera.
// why says what is missing, in a few words.
bool playerCanPlay(const LevelData& level, size_t item, std::string* why = nullptr);
