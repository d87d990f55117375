#include "render/room_walk.h"

RoomWalk::RoomWalk(const LevelData& l, Visit v) : level(l), visit(std::move(v)) {}

int32_t RoomWalk::run(const Frustum& view, int32_t startRoom) {
    visits = 0;
    onPath.assign(level.rooms.size(), false);
    if (startRoom >= 0 && static_cast<size_t>(startRoom) < level.rooms.size())
        enter(startRoom, view, 0);
    return visits;
}

void RoomWalk::enter(int32_t roomIndex, const Frustum& seenThrough, int32_t depth) {
    ++visits;
    visit(roomIndex, seenThrough);
    const Room& room = level.rooms[static_cast<size_t>(roomIndex)];
    if (depth + 1 >= RoomWalkMaxDepth) return;
    onPath[static_cast<size_t>(roomIndex)] = true;
    vec3 roomOffset{float(room.info.x), 0.0f, float(room.info.z)};
    Frustum narrowed;
    for (const Portal& p : room.portals) {
        if (onPath[p.adjoiningRoom]) continue;
        if (visits >= RoomWalkMaxVisits) break;
        vec3 corners[4];
        for (int k = 0; k < 4; ++k)
            corners[k] =
                vec3{float(p.vertices[k].x), float(p.vertices[k].y), float(p.vertices[k].z)} +
                roomOffset;
        narrowed = seenThrough;
        if (narrowed.clipPortal(corners,
                                vec3{float(p.normal.x), float(p.normal.y), float(p.normal.z)}))
            enter(p.adjoiningRoom, narrowed, depth + 1);
    }
    onPath[static_cast<size_t>(roomIndex)] = false;
}
