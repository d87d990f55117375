#include "camera/trace.h"

#include <algorithm>

#include "level/floor.h"

namespace {

constexpr float MarchStep = 128.0f;
constexpr float PushOut = 256.0f;

// The cell edge a point inside a solid cell leaves through, chosen by which
// side of the cell's two diagonals it lies on.
vec3 exitNormal(int32_t fx, int32_t fz) {
    if (fx + fz > SectorSize) return fx < fz ? vec3{0, 0, 1} : vec3{1, 0, 0};
    return fx < fz ? vec3{-1, 0, 0} : vec3{0, 0, -1};
}

// What a point of the march lies in.
enum class Space { Open, UnderFloor, OverCeiling, Wall };

// Classifies points of the march, following rooms on the way. The floor
// query is repeated only when the cell or the room changes.
class Probe {
public:
    Probe(const LevelData& level, int32_t room) : level(level), room(room) {}

    // Open space (moving on to the room below or above when the point has
    // passed into it), or solid space with nothing beyond. Solid space is the
    // sector's floor or ceiling when the march came from a height that is
    // open in this sector, so that it crossed that floor or ceiling; it is a
    // wall when the march came in through the sector's side, which every
    // wall sector is.
    Space classify(int32_t ix, int32_t iy, int32_t iz, int32_t cameFromHeight) {
        int32_t centreX = ix / SectorSize * SectorSize + SectorSize / 2, centreZ = iz / SectorSize * SectorSize + SectorSize / 2;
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
            return Space::Open;
        }
        if (iy < s.ceiling && s.roomAbove != NoRoom) {
            room = s.roomAbove;
            return Space::Open;
        }
        if (s.ceiling <= iy && iy <= s.floor) return Space::Open;
        if (s.ceiling <= cameFromHeight && cameFromHeight <= s.floor)
            return iy > s.floor ? Space::UnderFloor : Space::OverCeiling;
        return Space::Wall;
    }

    // The point's height put back between the sector's floor and ceiling,
    // `clearance` from both, or half-way when they are nearer than that.
    float clampHeight(float y, float clearance) const {
        float low = static_cast<float>(s.ceiling) + clearance, high = static_cast<float>(s.floor) - clearance;
        if (low > high) return static_cast<float>(int64_t{s.ceiling} + s.floor) * 0.5f;
        return std::clamp(y, low, high);
    }

private:
    const LevelData& level;
    int32_t room;
    bool sampled = false;
    int32_t lastRoom = 0, lastX = 0, lastZ = 0;
    FloorSample s;
};

}  // namespace

vec3 traceCameraPosition(const LevelData& level, int32_t room, vec3 from, vec3 to, float clearance) {
    vec3 p = from;
    float remaining = length(to - from);
    if (remaining <= 1.0f) return from;
    vec3 dir = (to - from) / remaining;

    Probe probe(level, room);
    vec3 lastOpen = from;
    auto classify = [&] {
        return probe.classify(wholeUnits(p.x), wholeUnits(p.y), wholeUnits(p.z), wholeUnits(lastOpen.y));
    };
    while (remaining > 1.0f) {
        Space space = classify();
        if (space == Space::Wall) {
            int32_t ix = wholeUnits(p.x), iz = wholeUnits(p.z);
            int32_t cellX = ix / SectorSize * SectorSize, cellZ = iz / SectorSize * SectorSize;
            vec3 n = exitNormal(ix % SectorSize, iz % SectorSize);
            p = vec3{static_cast<float>(std::clamp(ix, cellX, cellX + SectorSize)), p.y,
                     static_cast<float>(std::clamp(iz, cellZ, cellZ + SectorSize))} +
                n * PushOut;
            dir = normalize(p - from);
        } else {
            // A floor or ceiling the way passes through holds the point on
            // its near side, and the march goes on along it: level, with the
            // way's own pace over the ground, so that it ends over or under
            // the wanted point.
            if (space != Space::Open) {
                p.y = probe.clampHeight(p.y, clearance);
                dir.y = 0.0f;
            }
            lastOpen = p;
        }
        float step = std::min(remaining, MarchStep);
        remaining -= step;
        p += dir * step;
    }
    // The last step is not followed by a test of its own. Where it carries
    // the point into a wall the eye stays at the last point found open; a
    // floor or ceiling holds it on its near side as on the way.
    Space last = classify();
    if (last == Space::Wall) return lastOpen;
    if (last != Space::Open) p.y = probe.clampHeight(p.y, clearance);
    return p;
}
