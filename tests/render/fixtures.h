// Small levels for the renderer's tests, built in code and sent through the
// level writer and the loader so they are exactly what a file would give.
// Their rooms are bare floors, quad by quad: the level kit's room grids always
// close a room with walls and a ceiling, which would stand in the pictures.
#pragma once
#include <cstdint>
#include <vector>

#include "level/level_data.h"
#include "tools/levelkit/mesh.h"

// A horizontal 600-unit square 300 above its origin (shifted along x), one
// coloured quad of palette index 4 seen from above, without normals.
MeshDesc whiteSquare(int16_t shiftX = 0);

// Appends the kit's record of a mesh at the next 4-byte boundary; returns its
// byte offset.
uint32_t appendMesh(std::vector<uint16_t>& meshData, const MeshDesc& mesh);

// An object texture on tile, its four corners at texel (u, v) + (0|size).
ObjectTexture objectTexture(uint16_t tile, uint8_t u, uint8_t v, uint8_t size = 63);

// A room of xs by zs sectors at (x, z) with floor y = floorY and ceiling
// y = floorY - height, and no faces.
Room emptyRoom(int32_t x, int32_t z, uint16_t xs, uint16_t zs, int32_t floorY, int32_t height);

// Adds the floor of the room as one quad per sector, seen from above,
// textured with texture and lit with light.
void addFloor(Room& room, uint16_t texture, uint16_t light);

// A level of one tile (palette index i is colour table[i]) and one room.
LevelData baseLevel();

// Writes and loads the level, as the engine would read it from a file.
LevelData roundTrip(const LevelData& level);

// The file bytes of a level.
std::vector<uint8_t> levelBytes(const LevelData& level);
