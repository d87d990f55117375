#include "camera/trace.h"

#include <algorithm>

#include "level/floor.h"

namespace {

constexpr float MarchStep = 128.0f;
constexpr float PushOut = 256.0f;

// The cell edge a point inside a solid cell leaves through, chosen by which
// side of the cell's two diagonals it lies on.
vec3 exitNormal(int32_t fx, int32_t fz) {
    if (fx + fz > 1024) return fx < fz ? vec3{0, 0, 1} : vec3{1, 0, 0};
    return fx < fz ? vec3{-1, 0, 0} : vec3{0, 0, -1};
}

// Classifies points of the march, following rooms on the way. The floor
// query is repeated only when the cell or the room changes.
class Probe {
public:
    Probe(const LevelData& level, int32_t room) : level(level), room(room) {}

    // True when p lies in open space (moving on to the room below or above
    // when p has passed into it); false inside solid space: below a floor or
    // above a ceiling with nothing beyond, which every wall sector is.
    bool isOpen(int32_t ix, int32_t iy, int32_t iz) {
        int32_t centreX = ix / 1024 * 1024 + 512, centreZ = iz / 1024 * 1024 + 512;
        if (!sampled || room != lastRoom || centreX != lastX || centreZ != lastZ) {
            sampleFloor(level, room, centreX, centreZ, s, false, NoRoom);
            if (s.roomNext != NoRoom) {
                room = s.roomNext;
                sampleFloor(level, room, centreX, centreZ, s, false, NoRoom);
            }
            sampled = true;
            lastRoom = room;
            lastX = centreX;
            lastZ = centreZ;
        }
        if (iy > s.floor && s.roomBelow != NoRoom) {
            room = s.roomBelow;
            return true;
        }
        if (iy < s.ceiling && s.roomAbove != NoRoom) {
            room = s.roomAbove;
            return true;
        }
        return s.ceiling <= iy && iy <= s.floor;
    }

private:
    const LevelData& level;
    int32_t room;
    bool sampled = false;
    int32_t lastRoom = 0, lastX = 0, lastZ = 0;
    FloorSample s;
};

}  // namespace

vec3 traceCameraPosition(const LevelData& level, int32_t room, vec3 from, vec3 to) {
    vec3 p = from;
    float remaining = length(to - from);
    if (remaining <= 1.0f) return from;
    vec3 dir = (to - from) / remaining;

    Probe probe(level, room);
    vec3 lastOpen = from;
    while (remaining > 1.0f) {
        int32_t ix = static_cast<int32_t>(p.x);
        int32_t iy = static_cast<int32_t>(p.y);
        int32_t iz = static_cast<int32_t>(p.z);
        if (probe.isOpen(ix, iy, iz)) {
            lastOpen = p;
        } else {
            int32_t cellX = ix / 1024 * 1024, cellZ = iz / 1024 * 1024;
            vec3 n = exitNormal(ix % 1024, iz % 1024);
            p = vec3{static_cast<float>(std::clamp(ix, cellX, cellX + 1024)), p.y,
                     static_cast<float>(std::clamp(iz, cellZ, cellZ + 1024))} +
                n * PushOut;
            dir = normalize(p - from);
        }
        float step = std::min(remaining, MarchStep);
        remaining -= step;
        p += dir * step;
    }
    // The last step is not followed by a test of its own and can carry the
    // point up to a step into a wall; the eye then stays at the last point
    // that was found open instead.
    if (!probe.isOpen(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y),
                      static_cast<int32_t>(p.z))) {
        return lastOpen;
    }
    return p;
}
