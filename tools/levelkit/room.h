// A room described as a sector grid, and the faces generated from it.
// Heights are in units of 256 world units (y grows downward, so a ceiling
// is a smaller number than its floor). The grid normally has a ring of wall
// sectors around the part one can stand in.
#pragma once
#include <cstdint>
#include <vector>

#include "level/level_data.h"
#include "tools/levelkit/floordata.h"

constexpr int8_t WallHeight = -127;  // floor and ceiling byte of a solid sector

struct GridSector {
    bool wall = false;
    int8_t floor = 0;
    int8_t ceiling = -8;
    Slope floorSlope;  // tilts the floor down from its stored (highest) height
    Slope ceilingSlope;
    int32_t floorTexture = -1;  // ObjectTexture index; -1 takes the grid's
    int32_t ceilingTexture = -1;
    int32_t wallTexture = -1;
    int32_t light = -1;  // vertex lighting 0..8191; -1 takes the grid's

    // Set by LevelBuilder::connect; a room's own description leaves them alone.
    bool link = false;         // belongs to another room (handover); draws nothing
    bool floorOpen = false;    // floor is a portal to the room below: not drawn
    bool ceilingOpen = false;  // ceiling is a portal to the room above: not drawn
    uint8_t roomBelow = NoRoom;
    uint8_t roomAbove = NoRoom;
    std::optional<uint16_t> handover;
    std::optional<TriggerSpec> trigger;

    bool solid() const { return wall && !link; }
};

struct RoomGrid {
    int32_t x = 0, z = 0;  // world position of the grid's low-x, low-z corner
    uint16_t xSectors = 0, zSectors = 0;
    std::vector<GridSector> sectors;  // x-major: sx * zSectors + sz
    uint16_t floorTexture = 0, ceilingTexture = 0, wallTexture = 0;
    uint16_t light = 0;  // default vertex lighting
    uint16_t ambient = 0;
    uint16_t flags = 0;  // RoomFlagWater for water rooms

    GridSector& at(int32_t sx, int32_t sz) { return sectors[static_cast<size_t>(sx) * zSectors + sz]; }
    const GridSector& at(int32_t sx, int32_t sz) const {
        return sectors[static_cast<size_t>(sx) * zSectors + sz];
    }
    bool inside(int32_t sx, int32_t sz) const { return sx >= 0 && sz >= 0 && sx < xSectors && sz < zSectors; }
};

// A grid of xs by zs sectors at (x, z) whose outer ring is wall and whose
// inside has the given floor and ceiling.
RoomGrid boxGrid(int32_t x, int32_t z, uint16_t xs, uint16_t zs, int8_t floor, int8_t ceiling);

// As boxGrid without the ring: every sector open, so the room ends in the
// grid's bounds (for logic tests that place walls themselves or need none).
RoomGrid openGrid(int32_t x, int32_t z, uint16_t xs, uint16_t zs, int8_t floor, int8_t ceiling);

// The height of a sector's floor or ceiling at one of its corners (cx, cz in
// {0, 1}: 0 the low edge, 1 the high edge), exactly as the floor query
// computes it there.
int32_t floorCornerY(const GridSector& s, int cx, int cz);
int32_t ceilingCornerY(const GridSector& s, int cx, int cz);

// Fills room's vertices, quads and triangles (floors, ceilings, the walls
// against solid sectors and the steps between different heights), its sector
// records (without floor data), its heights, light and flags. Every face is
// wound to be seen from inside the room.
void buildRoomGeometry(const RoomGrid& grid, Room& room);
