/*
 * Points the World's camera at a still view chosen by room or camera spot number. Both entry
 * points check the number first, and on failure fill message and leave the camera as it was. On
 * success they leave message alone and hand pin an eye and a target, one of which comes from
 * roomMiddle: the eye for a room, the target for a spot.
 */
#include "tools/run/view.h"

#include <cmath>

#include "camera/camera.h"
#include "entity/world.h"
#include "level/floor.h"

namespace {

const vec3 Up{0, -1, 0};  // y grows downward

// The middle of a room's grid, halfway up the sector found there (the
// room's own middle height when that sector is solid).
vec3 roomMiddle(const LevelData& level, int32_t room) {
    const Room& r = level.rooms[static_cast<size_t>(room)];
    int32_t x = r.info.x + r.xSectors * SectorSize / 2, z = r.info.z + r.zSectors * SectorSize / 2;
    FloorSample s;
    sampleFloor(level, room, x, z, s, false, NoRoom);
    // With y growing downward, open space has floor greater than ceiling: floor 0 and ceiling
    // -2048 give -1024.
    float y = s.floor > s.ceiling ? (s.floor + s.ceiling) * 0.5f : (r.info.yTop + r.info.yBottom) * 0.5f;
    return {static_cast<float>(x), y, static_cast<float>(z)};
}

// Nothing moves the pinned camera: without an owner it only keeps its view.
void pin(World& world, int32_t room, vec3 eye, vec3 target) {
    Camera* camera = worldCamera(world);
    if (!camera) return;
    camera->owner = nullptr;
    camera->room = room;
    camera->position = eye;
    camera->target = target;
    camera->cameraMatrix = lookAt(eye, target, Up);
}

std::string countOf(size_t n, const char* what) {
    // Gives "0 rooms", "1 room (0 to 0)" or "12 rooms (0 to 11)". The range is skipped at zero,
    // where n - 1 would wrap around.
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s") +
           (n ? " (0 to " + std::to_string(n - 1) + ")" : "");
}

}  // namespace

bool viewFromRoom(World& world, int32_t room, std::string& message) {
    const LevelData& level = world.level;
    if (room < 0 || static_cast<size_t>(room) >= level.rooms.size()) {
        message = "--view " + std::to_string(room) + ": the level has " + countOf(level.rooms.size(), "room");
        return false;
    }
    vec3 eye = roomMiddle(level, room);
    pin(world, room, eye, eye + vec3{0, 0, SectorSize});
    return true;
}

bool viewFromSpot(World& world, int32_t spot, std::string& message) {
    const LevelData& level = world.level;
    size_t spots = level.cameraSpots.size();
    if (spot < 0 || static_cast<size_t>(spot) >= spots) {
        message = "--view-spot " + std::to_string(spot) + ": the level has " + countOf(spots, "camera spot");
        return false;
    }
    const CameraSpot& s = level.cameraSpots[static_cast<size_t>(spot)];
    vec3 eye{static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(s.z)};
    vec3 target = roomMiddle(level, s.room);
    // Height is ignored on purpose: a target straight above or below the eye gives a direction
    // parallel to Up, from which lookAt can't derive a sideways axis.
    if (std::fabs(target.x - eye.x) < 1.0f && std::fabs(target.z - eye.z) < 1.0f)
        target = eye + vec3{0, 0, SectorSize};
    pin(world, s.room, eye, target);
    return true;
}
