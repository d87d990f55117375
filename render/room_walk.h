// The walk from the camera's room through the portals that stay visible: the
// rooms a picture shows, each with the frustum narrowed to the openings it
// is seen through. It touches no GL, so it runs without a picture too.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/frustum.h"
#include "level/level_data.h"

// A room is not entered twice on one path (so never straight back through
// the portal it was entered by), and portals that lead round in a circle end
// the path there whatever the frustum does. The depth and the
// number of visits are bounded as well: a level of many rooms whose portals
// all see each other would otherwise take a path through each ordering of
// them. Both bounds lie far above what a level built to be played reaches.
constexpr int32_t RoomWalkMaxDepth = 128;
constexpr int32_t RoomWalkMaxVisits = 16384;

// A rectangle of the picture in normalised device coordinates (-1 to 1 from
// left to right and from bottom to top).
struct ScreenRect {
    float x0 = -1.0f, y0 = -1.0f, x1 = 1.0f, y1 = 1.0f;

    bool empty() const { return x1 < x0 || y1 < y0; }
    // The smallest rectangle that holds both.
    void add(const ScreenRect& r);
};

class RoomWalk {
public:
    // Called on each visit with the room and the frustum it is seen through
    // (the view's own for the first room). A room reached through several
    // portals is visited once for each.
    using Visit = std::function<void(int32_t room, const Frustum& seenThrough)>;

    RoomWalk(const LevelData& level, Visit visit);

    // Walks from startRoom (nothing when it is not a room of the level).
    // view is only read: each portal narrows a copy local to the walk.
    // Returns the number of visits.
    int32_t run(const Frustum& view, int32_t startRoom);

    // During a visit: the part of the picture the room is seen through, a
    // rectangle round the chain of portal openings that led to it (the whole
    // picture for the first room), projected with viewProjMatrix. It holds
    // every pixel of the room the opening shows: it bounds each portal's
    // corners, and the portal before, and so on back to the first room; where
    // a portal reaches behind the eye it is the rectangle before it.
    const ScreenRect& seenRect() const { return current; }

private:
    void enter(int32_t room, const Frustum& seenThrough, const ScreenRect& rect, int32_t depth);

    const LevelData& level;
    Visit visit;
    std::vector<bool> onPath;
    int32_t visits = 0;
    ScreenRect current;
};
