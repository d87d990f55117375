// A level seen from above, as a picture: the floors of the rooms' sectors
// shaded by height, the walls, portals, water, triggers, camera spots and
// items with their types, and the paths of the player and the camera from a
// runner trace drawn over it. +x runs to the right and +z up the picture.
#pragma once
#include <cstdint>
#include <vector>

#include "level/level_data.h"
#include "render/screenshot.h"

// A point of a path on the floor plan (world x and z).
struct MapPoint {
    float x = 0, z = 0;
};

struct MapPaths {
    std::vector<MapPoint> player;
    std::vector<MapPoint> camera;
};

struct MapOptions {
    int32_t scale = 24;  // pixels per sector (1024 world units)
    int32_t room = -1;   // only this room; -1 for all of them
    bool items = true;   // items, camera spots and their labels
};

// What lies under each pixel of the plan, whatever is drawn over it.
enum MapKind : uint8_t {
    MapNothing = 0,
    MapWall = 1,
    MapFloor = 2,
};

struct LevelMap {
    Picture picture;
    std::vector<uint8_t> kinds;  // one MapKind per pixel, top row first
    int32_t minX = 0, maxZ = 0;  // the world point at the plan's top-left corner
    int32_t scale = 24;

    MapKind kindAt(int32_t px, int32_t py) const {
        return static_cast<MapKind>(
            kinds[static_cast<size_t>(py) * static_cast<size_t>(picture.width) + static_cast<size_t>(px)]);
    }
    // The pixel that world (x, z) falls on.
    int32_t column(float x) const;
    int32_t row(float z) const;
};

// The margin of empty plan around the rooms, in pixels.
constexpr int32_t MapMargin = 12;

// The extent in sectors of the rooms options.room selects.
void mapSectors(const LevelData& level, const MapOptions& options, int32_t& xSectors, int32_t& zSectors);

// Pixel size of the plan of the rooms options.room selects: their sector
// grids' extent at options.scale, plus the margin on every side.
void mapSize(const LevelData& level, const MapOptions& options, int32_t& width, int32_t& height);

// The most pixels a plan has (64 MiB of picture). Rooms that a level may
// place up to 2^25 units apart would otherwise ask for gigabytes.
constexpr int64_t MaxMapPixels = int64_t{1} << 24;

// The largest scale, from 1 up to options.scale, at which the plan stays
// within MaxMapPixels; 0 when even one pixel a sector is too many.
int32_t fittingMapScale(const LevelData& level, const MapOptions& options);

// The plan at options.scale; an empty picture when it would pass MaxMapPixels.

LevelMap drawMap(const LevelData& level, const MapOptions& options, const MapPaths& paths);
