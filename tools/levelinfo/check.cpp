/*
 * Walks the tables of a loaded level and gathers what it finds in one list of warnings, which
 * checkLevel creates, hands to each check in turn and returns; the level itself is only read. A
 * check appends a record name and a text, then goes on to the next record, so one run can report
 * many problems. The small helpers at the top build those names and numbers. Item and trigger
 * checks share the naming of items, and the animation check follows links through the level's
 * tables instead of judging one record at a time.
 */
#include "tools/levelinfo/check.h"

#include <algorithm>
#include <array>
#include <memory>
#include <queue>

#include "entity/actor.h"
#include "entity/sample.h"
#include "level/floor.h"
#include "level/ids.h"
#include "sound/sound_info.h"
#include "tools/levelinfo/use_points.h"

namespace {

using Warnings = std::vector<LevelWarning>;

std::string str(int64_t v) { return std::to_string(v); }

// Only 1 takes the singular, so 0 reads "0 camera spots" and 1 reads "1 camera spot".
std::string count(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string point(int32_t x, int32_t y, int32_t z) {
    return "(" + str(x) + ", " + str(y) + ", " + str(z) + ")";
}

// Reads the slot's type, so i must be below l.items.size(); for a number taken from a trigger,
// emptySlot has to be asked first.
std::string itemRecord(const LevelData& l, size_t i) {
    return "item " + str(static_cast<int64_t>(i)) + " (type " + str(l.items[i].type) + ")";
}

// The sector of room r's grid under (x, z), if the grid covers that point.
bool gridCell(const Room& r, int32_t x, int32_t z, int32_t& sx, int32_t& sz) {
    // Widened to 64 bits so that the subtraction cannot overflow for positions far apart.
    int64_t dx = static_cast<int64_t>(x) - r.info.x, dz = static_cast<int64_t>(z) - r.info.z;
    // Tested before the division, which rounds toward zero: an offset of -1 would otherwise land
    // in sector 0.
    if (dx < 0 || dz < 0) return false;
    sx = static_cast<int32_t>(dx / SectorSize);
    sz = static_cast<int32_t>(dz / SectorSize);
    return sx < r.xSectors && sz < r.zSectors;
}

// The first room whose grid covers (x, z) and whose heights hold y; -1 if none.
int32_t roomHolding(const LevelData& l, int32_t x, int32_t y, int32_t z) {
    // Rooms are tried in index order and both height limits are inclusive, so a point on the face
    // between two stacked rooms belongs to the lower index.
    for (size_t r = 0; r < l.rooms.size(); ++r) {
        int32_t sx = 0, sz = 0;
        if (gridCell(l.rooms[r], x, z, sx, sz) && y >= l.rooms[r].info.yTop && y <= l.rooms[r].info.yBottom)
            return static_cast<int32_t>(r);
    }
    return -1;
}

// Where an item stands: in the room it names, on a floor, under a ceiling.
void checkPlacement(const LevelData& l, size_t i, Warnings& out) {
    // Yields at most one warning for an item. The room number is used as an index straight away,
    // so it must name a room of the level.
    const Item& it = l.items[i];
    const Room& room = l.rooms[static_cast<size_t>(it.room)];
    std::string at = " at " + point(it.x, it.y, it.z);
    int32_t sx = 0, sz = 0;
    if (!gridCell(room, it.x, it.z, sx, sz)) {
        int32_t other = roomHolding(l, it.x, it.y, it.z);
        out.push_back({itemRecord(l, i), "lies" + at + " outside room " + str(it.room) + ", which it names" +
                                             (other >= 0 ? "; that point is in room " + str(other)
                                                         : ", and outside every room")});
        // The sector and its heights mean nothing for a point off the room's grid, so the height
        // tests are skipped.
        return;
    }
    FloorSample s;
    sampleFloor(l, it.room, it.x, it.z, s, true, NoRoom);
    std::string sector = "room " + str(it.room) + " sector (" + str(sx) + ", " + str(sz) + ")";
    // y grows downward, so open space needs a floor value greater than the ceiling's. The solid
    // case comes first because no y could then pass both later tests; an item exactly at the
    // floor's or the ceiling's y passes.
    if (s.floor <= s.ceiling)
        out.push_back({itemRecord(l, i), "stands inside a wall" + at + ": " + sector + " is solid"});
    else if (it.y > s.floor)
        out.push_back({itemRecord(l, i), "is below the floor" + at + ": the floor of " + sector +
                                             " is at y " + str(s.floor) + " there"});
    else if (it.y < s.ceiling)
        out.push_back({itemRecord(l, i), "is above the ceiling" + at + ": the ceiling of " + sector +
                                             " is at y " + str(s.ceiling) + " there"});
}

void checkItems(const LevelData& l, Warnings& out) {
    // Stops at itemCount, though the items vector can hold more slots. Type -1 marks an empty
    // slot, which has no place to check.
    for (size_t i = 0; i < l.itemCount; ++i) {
        const Item& it = l.items[i];
        if (it.type == -1) continue;
        // A modelIndex of 0 counts as no model, just like a negative one. The player's position is
        // still checked afterwards.
        if (isPlayerType(it.type) && it.modelIndex <= 0)
            out.push_back({itemRecord(l, i), "is the player, but no model has id " + str(it.type) +
                                                 ": the game has no body or animations for it"});
        checkPlacement(l, i, out);
    }
}

// Item slot p named as what it is when it holds no Item, or "" when it holds one.
std::string emptySlot(const LevelData& l, uint32_t p) {
    // With 5 items in 256 slots, number 300 is past the slots and number 7 is an empty slot. The
    // size test has to precede the read of items[p].
    if (p >= l.items.size())
        return "item " + str(p) + ", past the level's " + str(static_cast<int64_t>(l.items.size())) +
               " item slots";
    if (p >= l.itemCount || l.items[p].type == -1) return "item slot " + str(p) + ", which is empty";
    return "";
}

// One action word of a trigger: what goes wrong with it, or "".
std::string actionProblem(const LevelData& l, uint16_t code, uint32_t p) {
    // p means something different for each code: an item slot, a camera spot or a flag number. An
    // unknown code is reported without looking at p.
    switch (code) {
        case ActionItem: {
            std::string empty = emptySlot(l, p);
            if (!empty.empty()) return "switches " + empty + ": the trigger stops there";
            // Reached only when the slot holds an Item, so indexing with p is within range here.
            if (actorClassForType(l.items[p].type) == ActorClassNone)
                return "switches " + itemRecord(l, p) +
                       ", which has no behaviour to switch: the trigger stops there";
            return "";
        }
        case ActionCamera:
            if (p >= l.cameraSpots.size())
                return "sends the camera to spot " + str(p) + ", but the level has " +
                       count(l.cameraSpots.size(), "camera spot", "camera spots") + ": the camera ignores it";
            return "";
        case ActionCameraTarget: {
            std::string empty = emptySlot(l, p);
            return empty.empty() ? "" : "points the camera at " + empty;
        }
        case ActionFlag:
            return p < l.triggerFlags.size()
                       ? ""
                       : "sets flag " + str(p) + ", but flags run 0 to " +
                             str(static_cast<int64_t>(l.triggerFlags.size()) - 1) + ": nothing happens";
        default:
            return "has action code " + str(code) +
                   ", which the engine does not know: the trigger stops there";
    }
}

constexpr int32_t TriggerKeyType = 3;  // its first word names the key hole, not an action

void checkTrigger(const LevelData& l, const std::string& record, const FloorSample& s, Warnings& out) {
    // The first word's item is the trigger's target, whose flags decide
    // whether it fires: past the item slots, it never does.
    uint32_t target = s.actions[0] & 0x3FF;
    // Only a number past the slots counts as never firing. An empty slot within them is left to
    // the key hole test below or to the check of the action itself.
    bool neverFires = target >= l.items.size();
    if (neverFires)
        out.push_back(
            {record, "has as its target (its first word) " + emptySlot(l, target) + ": it never fires"});
    bool key = s.triggerType == TriggerKeyType;
    // Needed for key triggers alone, since the loop skips their first word; it stays quiet when
    // the target was already reported as past the slots.
    if (key && !neverFires && !emptySlot(l, target).empty())
        out.push_back({record, "has as its key hole (its first word) " + emptySlot(l, target)});
    // k counts words and n counts actions, the number shown in the warning. For the words key
    // hole, camera, timer, item, k goes 1, 3 while n goes 0, 1.
    for (int32_t k = key ? 1 : 0, n = 0; k < s.actionCount; ++k, ++n) {
        // Bits 10 to 14 hold the code and bits 0 to 9 the parameter: 0x0403 gives code 1 and
        // parameter 3.
        uint16_t code = (s.actions[k] >> 10) & 0x1F;
        uint32_t p = s.actions[k] & 0x3FF;
        if (code == ActionCamera) ++k;       // its timer word
        // A camera word has already moved k to 1, so a bad spot number in the first word still
        // gets its own warning.
        if (k == 0 && neverFires) continue;  // said above
        std::string problem = actionProblem(l, code, p);
        if (!problem.empty()) out.push_back({record + " action " + str(n), problem});
    }
}

void checkTriggers(const LevelData& l, Warnings& out) {
    forEachTrigger(l, [&](int32_t room, int32_t sx, int32_t sz, const FloorSample& s) {
        checkTrigger(l, "room " + str(room) + " sector (" + str(sx) + ", " + str(sz) + ") trigger", s, out);
    });
}

// A portal's corners in world positions, in a fixed order for comparing.
std::array<std::array<int32_t, 3>, 4> portalCorners(const Room& room, const Portal& p) {
    // Vertices hold x and z relative to the room but y as it stands. A corner at x 1024 in a room
    // at 1024 and one at x 0 in a room at 2048 both give 2048.
    std::array<std::array<int32_t, 3>, 4> c;
    for (int k = 0; k < 4; ++k)
        c[k] = {room.info.x + p.vertices[k].x, p.vertices[k].y, room.info.z + p.vertices[k].z};
    // Two portals over one opening may list their corners from another start or in the opposite
    // direction; sorting makes the arrays compare equal all the same.
    std::sort(c.begin(), c.end());
    return c;
}

// A portal matches its way back when the other room has a portal to this one
// over the same four corners, facing the other way.
void checkPortals(const LevelData& l, Warnings& out) {
    for (size_t a = 0; a < l.rooms.size(); ++a)
        for (size_t i = 0; i < l.rooms[a].portals.size(); ++i) {
            const Portal& p = l.rooms[a].portals[i];
            std::string record = "room " + str(static_cast<int64_t>(a)) + " portal " +
                                 str(static_cast<int64_t>(i));
            size_t b = p.adjoiningRoom;
            // Left in, such a portal would find itself in the search below and count as its own
            // way back.
            if (b == a) {
                out.push_back({record, "leads to its own room"});
                continue;
            }
            // Kept apart because two rooms may share several openings: one return portal sets
            // back, while matches needs the right one and, once true, stays true. A mismatched
            // pair is reported from both sides, once for each portal.
            bool back = false, matches = false;
            for (const Portal& q : l.rooms[b].portals) {
                if (q.adjoiningRoom != a) continue;
                back = true;
                bool opposite = q.normal.x == -p.normal.x && q.normal.y == -p.normal.y &&
                                q.normal.z == -p.normal.z;
                matches = matches ||
                          (opposite && portalCorners(l.rooms[b], q) == portalCorners(l.rooms[a], p));
            }
            if (!back)
                out.push_back({record, "leads to room " + str(static_cast<int64_t>(b)) +
                                           ", which has no portal back to room " +
                                           str(static_cast<int64_t>(a)) +
                                           ": the view is cut off on the way back"});
            else if (!matches)
                out.push_back({record, "leads to room " + str(static_cast<int64_t>(b)) +
                                           ", but no portal of room " + str(static_cast<int64_t>(b)) +
                                           " back to it has the same corners facing the other way"});
        }
}

// The sound ids whose sounds play sample number `sample`.
std::string soundsOf(const LevelData& l, uint32_t sample) {
    std::string ids;
    for (size_t id = 0; id < l.soundMap.size(); ++id) {
        int16_t info = l.soundMap[id];
        // A negative entry means that this id has no sound info, so it must not be used as an
        // index.
        if (info < 0) continue;
        const SoundInfo& s = l.soundInfos[static_cast<size_t>(info)];
        // Bits 2 to 7 of the flags count the variants, and a count of 0 is taken as 1. Flags 0x0C
        // with firstSample 10 cover samples 10, 11 and 12.
        uint32_t variants = std::max<uint32_t>(1, (s.flags >> 2) & 0x3F);
        if (sample >= s.firstSample && sample < s.firstSample + variants)
            ids += (ids.empty() ? "" : ", ") + str(static_cast<int64_t>(id));
    }
    return ids.empty() ? "no sound id" : "sound " + ids;
}

void checkSamples(const LevelData& l, Warnings& out) {
    // Samples that no sound id uses are tested too; their record then says "no sound id".
    for (uint32_t i = 0; i < l.sampleOffsets.size(); ++i) {
        std::string problem = sampleProblem(l, i);
        if (!problem.empty())
            out.push_back({"sample " + str(i) + " (" + soundsOf(l, i) + ")", "will not play: " + problem});
    }
}

// Animations the player code starts by number, beside those its state
// changes reach.
constexpr PlayerAnim PlayerStartedAnimations[] = {
    AnimBlocked,
    AnimJumpToLedge,
    AnimLetGo,
    AnimBounce,
    AnimFall,
    AnimClimbHigh,
    AnimClimbLow,
    AnimRunIntoWallFirstHalf,
    AnimRunIntoWallSecondHalf,
    AnimRunStepUpFirstHalf,
    AnimRunStepUpSecondHalf,
    AnimWalkStepUpFirstHalf,
    AnimWalkStepUpSecondHalf,
    AnimWalkStepDownSecondHalf,
    AnimWalkStepDownFirstHalf,
    AnimBackStepDownFirstHalf,
    AnimBackStepDownSecondHalf,
    AnimSlide,
    AnimHang,
    AnimStand,
    AnimSlideBack,
    AnimEnterWater,
    AnimReachSurface,
    AnimSurfaceDive,
    AnimTurnAround,
    AnimTurnAroundEnd,
};

// A one-frame still with no commands and no way on: it only keeps a number
// free (the character fills the numbers the player code does not use with
// these), so never reaching it loses nothing.
bool fillsANumber(const Animation& a) {
    return a.firstFrame == a.lastFrame && a.commandCount == 0 && a.stateChangeCount == 0;
}

// Each model owns the animations from its first up to the next model's first.
void checkAnimations(const LevelData& l, Warnings& out) {
    // Sorted on its own because models need not be in order of their animations. With starts 0,
    // 40, 40 and 95, upper_bound gives both models at 40 the range 40 to 94, and the last runs to
    // the end of the list.
    std::vector<uint16_t> starts;
    for (const Model& m : l.models) starts.push_back(m.animation);
    std::sort(starts.begin(), starts.end());
    for (size_t mi = 0; mi < l.models.size(); ++mi) {
        const Model& m = l.models[mi];
        auto next = std::upper_bound(starts.begin(), starts.end(), m.animation);
        size_t end = next == starts.end() ? l.animations.size() : *next;
        // Covers the whole animation list, since links may pass through another model's animations
        // and come back. It starts afresh for each model, so being reached from another model does
        // not count.
        std::vector<bool> reached(l.animations.size(), false);
        std::queue<size_t> todo;
        // Marks an animation when it is queued, so each enters once and a loop, such as an
        // animation that is its own next, ends. Numbers past the list are ignored.
        auto reach = [&](size_t a) {
            if (a < reached.size() && !reached[a]) {
                reached[a] = true;
                todo.push(a);
            }
        };
        reach(m.animation);
        // The type is the low 16 bits of the model id. The player's extra starting points are
        // numbers in the whole list, not offsets from the model's first animation.
        if (isPlayerType(static_cast<int16_t>(m.id & 0xFFFF)))
            for (PlayerAnim a : PlayerStartedAnimations) reach(static_cast<size_t>(a));
        while (!todo.empty()) {
            // Refers to the level's record and not to the queue's entry, so it stays valid after
            // the pop.
            const Animation& a = l.animations[todo.front()];
            todo.pop();
            reach(a.nextAnimation);
            // Every range of every state change is followed, whatever state or frame it asks for,
            // so reached means linked, not that play will get there.
            for (size_t c = a.firstStateChange; c < a.firstStateChange + a.stateChangeCount; ++c) {
                const StateChange& sc = l.stateChanges[c];
                for (size_t r = sc.firstRange; r < sc.firstRange + sc.rangeCount; ++r)
                    reach(l.animRanges[r].nextAnimation);
            }
        }
        for (size_t a = m.animation; a < end; ++a)
            if (!reached[a] && !fillsANumber(l.animations[a]))
                out.push_back({"model " + str(static_cast<int64_t>(mi)) + " (id " + str(m.id) +
                                   ") animation " + str(static_cast<int64_t>(a)) + " (state " +
                                   str(l.animations[a].state) + ")",
                               "is never played: no state change or next animation leads to it"});
    }
}

}  // namespace

// An empty string means the sample plays. The reader is handed over on the heap, and describeSound
// owns it from then on.
std::string sampleProblem(const LevelData& level, uint32_t sample) {
    return describeSound(std::make_unique<Reader>(sampleReader(level, sample))).problem;
}

// The order of the calls is the order of the report, as nothing sorts the list later; use points
// come between triggers and portals.
std::vector<LevelWarning> checkLevel(const LevelData& level) {
    Warnings out;
    checkItems(level, out);
    checkTriggers(level, out);
    checkUsePoints(level, out);
    checkPortals(level, out);
    checkSamples(level, out);
    checkAnimations(level, out);
    return out;
}
