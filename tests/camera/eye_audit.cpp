/*
 * Measures the eye against the level's own geometry after a step and tallies what breaks the
 * limits. The constructor turns the placed statics into world boxes once; each check then walks
 * the sectors from the camera's room, compares those boxes and adds to one report, which summary
 * prints. The hidden run and the last view carry over between calls, so an audit belongs to one
 * play and is called once a step, in order.
 */
#include "tests/camera/eye_audit.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "camera/camera.h"
#include "level/floor.h"
#include "player/player_actor.h"

namespace {

constexpr int32_t S = 1024;

// The far edges are outside, so a point on the edge of two adjoining grids is in just one. The
// sums are 64-bit so that an edge near the int32 limit does not overflow.
bool insideGrid(const Room& r, int32_t x, int32_t z) {
    return int64_t{x} >= r.info.x && int64_t{z} >= r.info.z &&
           int64_t{x} < int64_t{r.info.x} + r.xSectors * S && int64_t{z} < int64_t{r.info.z} + r.zSectors * S;
}

// A plain cast rounds toward zero and would put -0.5 in the sector that starts at 0; floor gives
// -1.
int32_t floored(float v) { return static_cast<int32_t>(std::floor(v)); }

// The room whose open space holds p, reached from room through handovers and
// the rooms below and above; -1 in closed space.
int32_t openRoom(const LevelData& level, int32_t room, vec3 p) {
    int32_t x = floored(p.x), z = floored(p.z);
    // The limit ends a walk that goes round between rooms; a point still not settled after eight
    // hops counts as closed.
    for (int hop = 0; hop < 8; ++hop) {
        if (!insideGrid(level.rooms[room], x, z)) return -1;
        FloorSample s;
        sampleFloor(level, room, x, z, s, false, NoRoom);
        int32_t next = s.roomNext;
        // A handover is followed before this sector's heights are looked at: they count only where
        // no other room takes over.
        if (next == NoRoom) {
            if (s.floor <= s.ceiling) return -1;
            // Y grows downward. With the floor at 0 and the ceiling at -3072, y = 10 goes to the
            // room below, y = -4000 to the room above, and a point exactly on either face stays
            // here.
            if (p.y > s.floor) {
                next = s.roomBelow;
            } else if (p.y < s.ceiling) {
                next = s.roomAbove;
            } else {
                return room;
            }
            if (next == NoRoom) return -1;
        }
        room = next;
    }
    return -1;
}

// Whether room's own sector under p holds it.
bool roomHolds(const LevelData& level, int32_t room, vec3 p) { return openRoom(level, room, p) == room; }

// Directions spread over the sphere, with the six axes, along which faces
// lie nearest.
std::vector<vec3> sphereDirections() {
    std::vector<vec3> d = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const int n = 160;
    for (int i = 0; i < n; ++i) {
        // Equal steps in y cover equal areas of the sphere, and turning by the golden angle keeps
        // neighbours from lining up. y runs from 0.99375 to -0.99375, so r never reaches 0.
        float y = 1.0f - (float(i) + 0.5f) * 2.0f / float(n);
        float r = std::sqrt(1.0f - y * y), a = float(i) * 2.3999632f;
        d.push_back({r * std::cos(a), y, r * std::sin(a)});
    }
    return d;
}

// Each axis adds only what lies outside the box, so a point inside or on a face gives 0. For a box
// from 0 to 10 on each axis, (13, -4, 5) gives 3, 4 and 0: distance 5.
float boxDistance(const BoundingBox& b, vec3 p) {
    float dx = std::max({b.min.x - p.x, 0.0f, p.x - b.max.x});
    float dy = std::max({b.min.y - p.y, 0.0f, p.y - b.max.y});
    float dz = std::max({b.min.z - p.z, 0.0f, p.z - b.max.z});
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Cuts the segment, t from 0 at a to 1 at c, down to the part between each pair of faces; nothing
// left means a miss. From x = -10 to 30 against 0..10, t keeps 0.25 to 0.5. Touching counts as
// meeting.
bool segmentMeetsBox(const BoundingBox& b, vec3 a, vec3 c) {
    float t0 = 0, t1 = 1;
    const float o[3] = {a.x, a.y, a.z}, d[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
    const float lo[3] = {b.min.x, b.min.y, b.min.z}, hi[3] = {b.max.x, b.max.y, b.max.z};
    for (int k = 0; k < 3; ++k) {
        // Along an axis the segment hardly moves on, dividing would blow up, so its start alone
        // decides.
        if (std::abs(d[k]) < 1e-6f) {
            if (o[k] < lo[k] || o[k] > hi[k]) return false;
            continue;
        }
        float u = (lo[k] - o[k]) / d[k], v = (hi[k] - o[k]) / d[k];
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1) return false;
    }
    return true;
}

std::string where(vec3 p) {
    std::ostringstream s;
    s << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return s.str();
}

}  // namespace

// If every step was under a fixed camera, nearest and farthest still show their starting values,
// 1e9 and 0.
std::string AuditReport::summary() const {
    std::ostringstream s;
    s << steps << " steps (" << fixedSteps << " fixed), " << pictures << " pictures: " << eyeFaults
      << " eye faults, " << nearFaults << " near, " << farFaults << " far, " << hiddenFaults
      << " hidden (longest " << longestHidden << "), " << voidFaults << " void pictures (worst "
      << worstVoid * 100 << "%); eye from " << nearest << " to " << farthest
      << " from the view point; widest swing " << widestSwing << " degrees, " << swings << " over 30";
    for (const std::string& n : notes) s << "\n  " << n;
    return s.str();
}

double clearShare(const Picture& picture) {
    size_t count = size_t(picture.width) * size_t(picture.height), clear = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &picture.rgba[4 * i];
        if (p[0] == 0 && p[1] == 0 && p[2] == 0) ++clear;
    }
    // An empty picture counts as wholly void, so it fails the check instead of passing unseen.
    return count ? double(clear) / double(count) : 1.0;
}

EyeAudit::EyeAudit(World& w) : world(w), statics(w.level.rooms.size()) {
    for (size_t r = 0; r < w.level.rooms.size(); ++r) {
        for (const RoomStaticMesh& placed : w.level.rooms[r].statics) {
            for (const StaticMesh& m : w.level.staticMeshes) {
                // The first mesh with the id is used; a placed static whose id matches none gets
                // no box.
                if (m.id != placed.meshId) continue;
                const int16_t* b = m.visibilityBox;
                BoundingBox box{{float(b[0]), float(b[2]), float(b[4])},
                                {float(b[1]), float(b[3]), float(b[5])}};
                // The top two bits of the angle are the quarter turns: 16384 gives 1. The box must
                // turn about the mesh's origin before it is moved to its place.
                rotateQuarterTurns(box, placed.rotation >> 14);
                vec3 at{float(placed.x), float(placed.y), float(placed.z)};
                statics[r].push_back({box.min + at, box.max + at});
                break;
            }
        }
    }
}

void EyeAudit::note(int32_t step, const std::string& what) {
    // Only the notes stop at eight; the counters in the report go on.
    if (result.notes.size() < 8) result.notes.push_back("step " + std::to_string(step) + ": " + what);
}

void EyeAudit::check(int32_t step, const Picture* picture) {
    static const std::vector<vec3> directions = sphereDirections();
    const LevelData& level = world.level;
    Camera& camera = *worldCamera(world);
    PlayerActor& player = *world.player;
    vec3 eye = camera.position;
    int32_t room = camera.getRoom();
    ++result.steps;
    bool fixed = camera.fixedCamera >= 0;
    if (fixed) ++result.fixedSteps;

    // The eye: in its room, with the clearance all round, clear of statics.
    float radius = camera.clearance - 1.0f;
    // Holds the first finding only, so a step adds at most one eye fault.
    std::string eyeFault;
    if (!roomHolds(level, room, eye)) {
        eyeFault = "room " + std::to_string(room) + " does not hold the eye " + where(eye);
    } else {
        // Each probe starts from the eye's room and may pass into a neighbour, so standing near a
        // doorway is no fault. The radius is one unit under the clearance, which lets an eye
        // exactly at its clearance pass.
        for (vec3 d : directions) {
            if (openRoom(level, room, eye + d * radius) < 0) {
                eyeFault = "closed space " + std::to_string(int(radius)) + " from the eye " + where(eye) +
                           " toward " + where(d);
                break;
            }
        }
        for (const auto& boxes : statics)
            for (const BoundingBox& b : boxes)
                if (eyeFault.empty() && boxDistance(b, eye) < radius)
                    eyeFault = "a static near the eye " + where(eye);
    }
    if (!eyeFault.empty()) {
        ++result.eyeFaults;
        note(step, eyeFault);
    }

    // The view point and the model.
    vec3 pivot;
    player.getViewPivot(pivot);
    vec3 viewPoint = player.position + pivot;
    float distance = length(eye - viewPoint);
    bool isOwnerFaded = world.fadedItem == player.itemIndex && world.fadedOpacity < 1.0f;
    // At opacity 0.5 the model is both faded and drawn: it may be near the eye and still counts as
    // seen. At 0 it cannot be seen, whatever the line of sight.
    bool drawn = !(world.fadedItem == player.itemIndex && world.fadedOpacity <= 0.0f);
    if (!fixed) {
        result.nearest = std::min(result.nearest, distance);
        result.farthest = std::max(result.farthest, distance);
    }
    // Unlike the far limit, this one holds under fixed cameras too.
    if (distance < Camera::MinDistance && !isOwnerFaded) {
        ++result.nearFaults;
        note(step, "the eye " + std::to_string(int(distance)) + " from the view point, the model solid");
    }
    if (!fixed && distance > Farthest) {
        ++result.farFaults;
        note(step, "the eye " + std::to_string(int(distance)) + " from the view point");
    }

    vec3 view = normalize(viewPoint - eye);
    // Cuts into and out of a fixed camera are no swings. lastFixed starts true, so the first step,
    // with no view before it, is skipped as well.
    if (!fixed && !lastFixed) {
        // Rounding can take the dot product just past 1, where acos gives NaN.
        float swing = std::acos(std::clamp(dot(view, lastView), -1.0f, 1.0f)) * 180.0f / PI;
        result.widestSwing = std::max(result.widestSwing, swing);
        if (swing > 30.0f) ++result.swings;
    }
    lastView = view;
    lastFixed = fixed;

    // The player in sight: a clear line from the eye to the view point, the
    // middle of the body or the feet.
    auto inSight = [&](vec3 to) {
        vec3 way = to - eye;
        // Samples lie about 16 units apart: 80 of them over 1280. At least one keeps the division
        // below valid when the points nearly meet.
        int n = std::max(1, int(length(way) / 16.0f));
        int32_t r = room;
        // Each sample starts from the room the last one ended in, so the hop limit applies to a
        // short stretch and not to the whole line.
        for (int i = 1; i <= n && r >= 0; ++i) r = openRoom(level, r, eye + way * (float(i) / float(n)));
        if (r < 0) return false;
        // The player can walk into a static: one that holds the point
        // sought hides it wherever the eye is.
        for (const auto& boxes : statics)
            for (const BoundingBox& b : boxes)
                if (segmentMeetsBox(b, eye, to) && boxDistance(b, to) > 0.0f) return false;
        return true;
    };
    vec3 feet = player.position - vec3{0, 128, 0};
    bool seen = drawn && (inSight(viewPoint) || inSight((viewPoint + feet) * 0.5f) || inSight(feet));
    // A fixed camera clears the run as a sighting does, so hidden steps are never added up across
    // one.
    hiddenRun = seen || fixed ? 0 : hiddenRun + 1;
    result.longestHidden = std::max(result.longestHidden, hiddenRun);
    if (hiddenRun > MostHiddenSteps) {
        // Each step past the limit counts, but only the first is noted: a run of 20 gives 5 faults
        // and one note, at 16.
        ++result.hiddenFaults;
        if (hiddenRun == MostHiddenSteps + 1)
            note(step, "the player hidden for " + std::to_string(hiddenRun) + " steps");
    }

    if (picture) {
        ++result.pictures;
        double share = clearShare(*picture);
        result.worstVoid = std::max(result.worstVoid, share);
        if (share > MostVoid) {
            ++result.voidFaults;
            note(step, std::to_string(share * 100) + "% of the picture is the clear colour; eye " +
                           where(eye) + " in room " + std::to_string(room));
        }
    }
}
