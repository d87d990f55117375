#include "tools/levelinfo/use_points.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "level/floor.h"
#include "level/ids.h"
#include "level/key_holes.h"
#include "tools/levelinfo/solid_objects.h"

namespace {

// The player's body and step (player/solid_objects.h): a box reaching into
// the body above the highest step blocks a walk.
constexpr float StepUp = 384.0f, BodyHeight = 768.0f;
// How far short of a box's face a walk or a run stops: one step of each.
constexpr float StopsShort[] = {1.0f, 40.0f};
constexpr float FurthestLook = 4096.0f;

std::string str(int64_t v) { return std::to_string(v); }

bool usesItem(const FloorSample& s, int32_t type, uint32_t item) {
    return s.actionCount > 0 && s.triggerType == type && (s.actions[0] & 0x3FFu) == item;
}

// Every switch and key trigger of the level, in room and sector order.
std::vector<FloorSample> switchUses(const LevelData& l) {
    std::vector<FloorSample> out;
    forEachTrigger(l, [&](int32_t, int32_t, int32_t, const FloorSample& s) {
        if (s.triggerType == TriggerSwitch || s.triggerType == TriggerKey) out.push_back(s);
    });
    return out;
}

// Walking from the Item along its heading, the way the player faces to use
// it, the distance at which the point meets the box's outline; -1 when it
// never does, or when the box is no obstacle for a walk.
float distanceToFace(const Item& it, const BoundingBox& box) {
    const float feet = static_cast<float>(it.y);
    if (!(box.min.y < feet - StepUp && box.max.y > feet - BodyHeight)) return -1.0f;
    const float h = static_cast<float>(it.angle) * PI / 2.0f / 16384.0f;
    const float from[2] = {static_cast<float>(it.x), static_cast<float>(it.z)};
    const float way[2] = {sinFloat(h), cosFloat(h)};
    const float low[2] = {box.min.x, box.min.z}, high[2] = {box.max.x, box.max.z};
    float enter = 0.0f, leave = FurthestLook;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(way[axis]) < 1e-6f) {
            if (from[axis] <= low[axis] || from[axis] >= high[axis]) return -1.0f;
            continue;
        }
        float t0 = (low[axis] - from[axis]) / way[axis], t1 = (high[axis] - from[axis]) / way[axis];
        enter = std::max(enter, std::min(t0, t1));
        leave = std::min(leave, std::max(t0, t1));
    }
    return enter < leave && enter > 0.0f ? enter : -1.0f;
}

// Whether a player standing at (x, z) in the Item's room is on a trigger
// that uses it; fills where with the sector for the warning.
bool usableFrom(const LevelData& l, const Item& it, uint32_t index, int32_t type, float x, float z,
                std::string& where) {
    const int32_t ix = wholeUnits(x), iz = wholeUnits(z);
    FloorSample s;
    sampleFloor(l, it.room, ix, iz, s, false, NoRoom);
    const Room& room = l.rooms[static_cast<size_t>(it.room)];
    where = "(" + str(ix) + ", " + str(iz) + "), room " + str(it.room) + " sector (" +
            str((ix - room.info.x) / SectorSize) + ", " + str((iz - room.info.z) / SectorSize) + ")";
    return usesItem(s, type, index);
}

void checkKeyPresent(const LevelData& l, const FloorSample& u, uint32_t index,
                     std::vector<LevelWarning>& out) {
    const Item& it = l.items[index];
    int16_t key = keyForKeyHole(it.type);
    if (u.triggerType != TriggerKey || key < 0 || keyTakenBy(l, it.type) >= 0) return;
    out.push_back({"item " + str(index) + " (type " + str(it.type) + ")",
                   "is a key hole for a key of type " + str(key) +
                       ", but no item of the level is one: it opens with action alone"});
}

void checkStopPoint(const LevelData& l, const FloorSample& u, uint32_t index,
                    std::vector<LevelWarning>& out) {
    const Item& it = l.items[index];
    if (!isSolidActorClass(actorClassForType(it.type)) || it.modelIndex <= 0) return;
    const float face = distanceToFace(it, startingBox(l, it));
    if (face < 0.0f) return;
    const float h = static_cast<float>(it.angle) * PI / 2.0f / 16384.0f;
    for (float shortBy : StopsShort) {
        float t = face - shortBy;
        std::string where;
        if (usableFrom(l, it, index, u.triggerType, static_cast<float>(it.x) + sinFloat(h) * t,
                       static_cast<float>(it.z) + cosFloat(h) * t, where))
            continue;
        out.push_back({"item " + str(index) + " (type " + str(it.type) + ")",
                       std::string("is a ") + (u.triggerType == TriggerKey ? "key hole" : "switch") +
                           " whose box stops a player walking at it at " + where +
                           ", where no trigger uses it: action does nothing there"});
        return;
    }
}

}  // namespace

void checkUsePoints(const LevelData& l, std::vector<LevelWarning>& out) {
    std::set<uint32_t> seen;
    for (const FloorSample& u : switchUses(l)) {
        uint32_t index = u.actions[0] & 0x3FFu;
        if (index >= l.itemCount || l.items[index].type == -1 || !seen.insert(index).second) continue;
        checkKeyPresent(l, u, index, out);
        checkStopPoint(l, u, index, out);
    }
}
