/*
 * Visits rooms depth first, starting from one room and going on through each portal that the
 * narrowed frustum still sees. enter calls itself with the frustum and screen rectangle for the
 * next room, while onPath and visits, reset by run, hold back circles and runaway walks.
 */
#include "render/room_walk.h"

#include <algorithm>

#include "core/frame_matrices.h"

void ScreenRect::add(const ScreenRect& r) {
    x0 = std::min(x0, r.x0);
    y0 = std::min(y0, r.y0);
    x1 = std::max(x1, r.x1);
    y1 = std::max(y1, r.y1);
}

namespace {

// Below this w a corner lies at or behind the eye, where its projection
// means nothing.
constexpr float NearestW = 1e-3f;

// The part of `within` that a portal's corners cover on the picture, or
// `within` itself when a corner lies behind the eye.
ScreenRect portalRect(const vec3 corners[4], const ScreenRect& within) {
    const mat4& m = viewProjMatrix;
    // Starts inside out, so the first corner added sets all four sides.
    ScreenRect r{1.0f, 1.0f, -1.0f, -1.0f};
    for (int k = 0; k < 4; ++k) {
        const vec3& p = corners[k];
        float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        // Written as a negation so that a NaN w also falls back to within.
        if (!(w > NearestW)) return within;
        r.add(ScreenRect{x / w, y / w, x / w, y / w});
    }
    return ScreenRect{std::max(r.x0, within.x0), std::max(r.y0, within.y0), std::min(r.x1, within.x1),
                      std::min(r.y1, within.y1)};
}

}  // namespace

RoomWalk::RoomWalk(const LevelData& l, Visit v) : level(l), visit(std::move(v)) {}

int32_t RoomWalk::run(const Frustum& view, int32_t startRoom) {
    visits = 0;
    onPath.assign(level.rooms.size(), false);
    if (startRoom >= 0 && static_cast<size_t>(startRoom) < level.rooms.size())
        enter(startRoom, view, ScreenRect{}, 0);
    return visits;
}

void RoomWalk::enter(int32_t roomIndex, const Frustum& seenThrough, const ScreenRect& rect, int32_t depth) {
    ++visits;
    // Set before the callback, which may read it through seenRect; the visits further down
    // overwrite it.
    current = rect;
    visit(roomIndex, seenThrough);
    const Room& room = level.rooms[static_cast<size_t>(roomIndex)];
    // A room at depth 127 is still visited, but its portals are not followed.
    if (depth + 1 >= RoomWalkMaxDepth) return;
    onPath[static_cast<size_t>(roomIndex)] = true;
    vec3 roomOffset{float(room.info.x), 0.0f, float(room.info.z)};
    Frustum narrowed;
    for (const Portal& p : room.portals) {
        if (onPath[p.adjoiningRoom]) continue;
        if (visits >= RoomWalkMaxVisits) break;
        vec3 corners[4];
        for (int k = 0; k < 4; ++k)
            corners[k] = vec3{float(p.vertices[k].x), float(p.vertices[k].y), float(p.vertices[k].z)} +
                         roomOffset;
        // Starts afresh from this room's frustum, so one portal's clipping does not carry over to
        // the next.
        narrowed = seenThrough;
        if (narrowed.clipPortal(corners, vec3{float(p.normal.x), float(p.normal.y), float(p.normal.z)}))
            enter(p.adjoiningRoom, narrowed, portalRect(corners, rect), depth + 1);
    }
    // Off the path again, so the room can be visited through another chain of portals.
    onPath[static_cast<size_t>(roomIndex)] = false;
}
