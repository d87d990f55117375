/*
 * Follows the indices and offsets stored in a loaded level and stops at the first that leads
 * outside the array it names. validateLevel shares one Context among the check functions, whose
 * Checker holds the pass or fail state and writes the caller's LevelError. The rooms and the
 * meshes get a quick test on maxima first, and their records are walked one by one only when that
 * test fails, to find the value to report. Room maxima come from largestIndices and must be in
 * FileOffsets before validateLevel runs. The item and player functions index rooms directly, so
 * they need a level whose item rooms have already been validated.
 */
#include "level/validate.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "level/floor.h"
#include "level/ids.h"

namespace {

constexpr int64_t MaxRangeVertices = 65536;  // what 16-bit relative indices address
constexpr uint32_t MaxTiles = 16;            // tile slots of the texture atlas
constexpr int32_t ObjectTextureTileMask = 0x3FFF;

// Records the first fault and answers false from then on. The check itself
// is inline: validation asks it once per field of every record, and only a
// fault pays for formatting the message.
class Checker {
public:
    // Keeps a reference to the caller's error, which therefore has to outlive the Checker. It is
    // written only in fail, so a level that passes leaves it as it was.
    explicit Checker(LevelError& e) : error(e) {}

    bool ok = true;

    // The answer doubles as a guard: callers use a looked-up index only after require has returned
    // true for it. Once a fault is recorded even a true condition yields false, so nested checks
    // and loops wind down without replacing the first message.
    template <typename... Args>
    bool require(bool condition, const char* block, int64_t byte, const char* format, Args... args) {
        if (condition && ok) return true;
        if (ok) fail(block, byte, format, args...);
        return false;
    }

private:
#if defined(__MINGW32__)
    // mingw's vsnprintf is the C99 one (it knows %zu), not the msvcrt one.
    __attribute__((format(gnu_printf, 4, 5), noinline, cold))
#elif defined(__GNUC__)
    __attribute__((format(printf, 4, 5), noinline, cold))
#endif
    void
    fail(const char* block, int64_t byte, const char* format, ...) {
        // vsnprintf cuts a longer message to 255 characters and a terminator, so any format is
        // fine here. In the attributes above, the format is argument 4 and its values start at 5
        // because a member function's hidden this counts as argument 1.
        char text[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        error = {block, text, byte};
        ok = false;
    }

    LevelError& error;
};

// Bundles references only, so it is cheap to pass but valid no longer than the validateLevel call
// that builds it.
struct Context {
    const LevelData& level;
    const FileOffsets& at;
    Checker& check;
    size_t roomCount() const { return level.rooms.size(); }
};

// NoRoom has to be accepted by name, because as a plain number it would fail the comparison in a
// level with fewer rooms than that.
bool roomLink(uint8_t room, size_t roomCount) { return room == NoRoom || room < roomCount; }

// Checks the room's vertex and texture indices through the maxima in at.largest: if the largest
// index fits, so do the others. The loops below run only when a maximum is out of range, and then
// look for the record to blame. The maxima must describe the room's present contents, since a
// stale one would let a bad index through.
void checkRoomFaces(Context& c, size_t r) {
    const Room& room = c.level.rooms[r];
    const RoomOffsets& at = c.at.rooms[r];
    const RoomLargest& largest = at.largest;
    size_t nv = room.vertices.size(), nt = c.level.objectTextures.size();
    // An empty list needs its own case: its maxima are 0, and 0 < nv is false in a room without
    // vertices, although nothing is wrong there.
    bool quadsInside = room.quads.empty() || (largest.quadVertex < nv && largest.quadTexture < nt);
    for (size_t i = 0; !quadsInside && i < room.quads.size() && c.check.ok; ++i) {
        const RoomQuad& q = room.quads[i];
        // A quad takes 10 bytes in the file, four 2-byte vertex indices and a 2-byte texture.
        // Vertex 2 of quad 3 is therefore reported at at.quads + 30 + 4, and its texture at
        // at.quads + 30 + 8.
        int64_t byte = at.quads + 10 * static_cast<int64_t>(i);
        for (int k = 0; k < 4; ++k)
            c.check.require(q.vertices[k] < nv, "rooms", byte + 2 * k,
                            "room %zu quad %zu names vertex %u of %zu", r, i, q.vertices[k], nv);
        c.check.require(q.texture < nt, "rooms", byte + 8, "room %zu quad %zu names texture %u of %zu", r, i,
                        q.texture, nt);
    }
    bool trianglesInside = room.triangles.empty() ||
                           (largest.triangleVertex < nv && largest.triangleTexture < nt);
    for (size_t i = 0; !trianglesInside && i < room.triangles.size() && c.check.ok; ++i) {
        const RoomTriangle& t = room.triangles[i];
        int64_t byte = at.triangles + 8 * static_cast<int64_t>(i);
        for (int k = 0; k < 3; ++k)
            c.check.require(t.vertices[k] < nv, "rooms", byte + 2 * k,
                            "room %zu triangle %zu names vertex %u of %zu", r, i, t.vertices[k], nv);
        c.check.require(t.texture < nt, "rooms", byte + 6, "room %zu triangle %zu names texture %u of %zu", r,
                        i, t.texture, nt);
    }
    size_t ns = c.level.spriteTextures.size();
    bool roomSpritesInside = room.sprites.empty() ||
                             (largest.spriteVertex < nv && largest.spriteTexture < ns);
    for (size_t i = 0; !roomSpritesInside && i < room.sprites.size() && c.check.ok; ++i) {
        const RoomSprite& s = room.sprites[i];
        int64_t byte = at.sprites + 4 * static_cast<int64_t>(i);
        c.check.require(s.vertex < nv, "rooms", byte, "room %zu sprite %zu names vertex %u of %zu", r, i,
                        s.vertex, nv);
        c.check.require(s.texture < ns, "rooms", byte + 2,
                        "room %zu sprite %zu names sprite texture %u of %zu", r, i, s.texture, ns);
    }
    // Counts a quad as four vertices and a triangle as three, with none shared between faces. A
    // room of 16384 quads gives exactly 65536 and passes; one more triangle makes 65539 and fails.
    int64_t faceVertices = 4 * static_cast<int64_t>(room.quads.size()) +
                           3 * static_cast<int64_t>(room.triangles.size());
    c.check.require(faceVertices <= MaxRangeVertices, "rooms", at.start,
                    "room %zu has %lld face vertices; at most %lld can be drawn in one range", r,
                    static_cast<long long>(faceVertices), static_cast<long long>(MaxRangeVertices));
    // Sprites have a limit of their own, separate from the faces: at four vertices each, 16384 of
    // them just fit.
    c.check.require(4 * static_cast<int64_t>(room.sprites.size()) <= MaxRangeVertices, "rooms", at.start,
                    "room %zu has too many sprites (%zu)", r, room.sprites.size());
}

// Takes 64 bits so that a caller can pass a sum wider than a 32-bit coordinate and have it judged
// before anything is narrowed.
bool withinWorld(int64_t v) { return v >= -MaxWorldCoordinate && v <= MaxWorldCoordinate; }

// The room's whole grid and its heights lie within the world's range, so no
// sum of a room's corner and a position inside it can overflow.
void checkRoomPlace(Context& c, size_t r) {
    const Room& room = c.level.rooms[r];
    const RoomInfo& info = room.info;
    // Both operands are widened before the multiplication and the addition. In 32 bits a corner
    // near the top of the range could overflow here, and the check would then judge a meaningless
    // number.
    int64_t xEnd = int64_t{info.x} + int64_t{room.xSectors} * SectorSize;
    int64_t zEnd = int64_t{info.z} + int64_t{room.zSectors} * SectorSize;
    c.check.require(withinWorld(info.x) && withinWorld(info.z) && withinWorld(xEnd) && withinWorld(zEnd) &&
                        withinWorld(info.yTop) && withinWorld(info.yBottom),
                    "rooms", c.at.rooms[r].start,
                    "room %zu spans x %d..%lld, z %d..%lld, y %d..%d; coordinates must lie within "
                    "+-%lld",
                    r, info.x, static_cast<long long>(xEnd), info.z, static_cast<long long>(zEnd), info.yTop,
                    info.yBottom, static_cast<long long>(MaxWorldCoordinate));
}

// Checks the room's grid, its place in the world, its portals and the links in its sectors.
// Floor-data lists are only checked for a valid first word here; checkFloorData walks them later
// and relies on that.
void checkRoomLinks(Context& c, size_t r) {
    const Room& room = c.level.rooms[r];
    const RoomOffsets& at = c.at.rooms[r];
    size_t rooms = c.roomCount();
    c.check.require(room.xSectors >= 1 && room.zSectors >= 1, "rooms", at.sectors - 4,
                    "room %zu has an empty sector grid (%u x %u)", r, room.xSectors, room.zSectors);
    checkRoomPlace(c, r);
    for (size_t i = 0; i < room.portals.size() && c.check.ok; ++i)
        c.check.require(room.portals[i].adjoiningRoom < rooms, "rooms",
                        at.portals + 32 * static_cast<int64_t>(i), "room %zu portal %zu names room %u of %zu",
                        r, i, room.portals[i].adjoiningRoom, rooms);
    size_t words = c.level.floorData.size();
    const RoomLargest& largest = at.largest;
    // Floor index 0 means no list, so it passes even when the level has no floor data. The room
    // maxima need no case for NoRoom because largestIndices counts it as room 0, which exists
    // whenever this loop over rooms runs. With 12 rooms and links 3, NoRoom and 11, the maximum is
    // 11 and the sectors pass.
    bool sectorsInside = (largest.floorIndex < words || largest.floorIndex == 0) &&
                         largest.roomBelow < rooms && largest.roomAbove < rooms;
    for (size_t i = 0; !sectorsInside && i < room.sectors.size() && c.check.ok; ++i) {
        const Sector& s = room.sectors[i];
        int64_t byte = at.sectors + 8 * static_cast<int64_t>(i);
        c.check.require(s.floorIndex < words || s.floorIndex == 0, "rooms", byte,
                        "room %zu sector %zu names floor data word %u of %zu", r, i, s.floorIndex, words);
        c.check.require(roomLink(s.roomBelow, rooms), "rooms", byte + 4,
                        "room %zu sector %zu names room below %u of %zu", r, i, s.roomBelow, rooms);
        c.check.require(roomLink(s.roomAbove, rooms), "rooms", byte + 6,
                        "room %zu sector %zu names room above %u of %zu", r, i, s.roomAbove, rooms);
    }
}

void checkRooms(Context& c) {
    // Byte 0 is given because no room record exists to point at.
    c.check.require(!c.level.rooms.empty(), "rooms", 0, "the level has no rooms");
    for (size_t r = 0; r < c.roomCount() && c.check.ok; ++r) {
        checkRoomFaces(c, r);
        checkRoomLinks(c, r);
    }
}

// Walks one sector's floor-data list exactly as the floor query reads it.
void checkFloorList(Context& c, size_t room, size_t sector, uint16_t first) {
    const auto& fd = c.level.floorData;
    int64_t base = c.at.floorData;
    size_t i = first;
    // Reads the word at i and moves past it, but leaves i alone on failure so the fault is
    // reported where the missing word would begin. After a successful read the word just taken is
    // at i - 1, which is why the checks below use that for their byte offset.
    auto word = [&](uint16_t& w) {
        if (!c.check.require(i < fd.size(), "floorData", base + 2 * static_cast<int64_t>(i),
                             "the list of room %zu sector %zu runs past the end", room, sector))
            return false;
        w = fd[i++];
        return true;
    };
    for (;;) {
        uint16_t w = 0, operand = 0;
        if (!word(w)) return;
        // Only the low byte selects the command. The end bit of the same word is tested after the
        // operands are read, because the last command of a list still has its operands behind it.
        switch (w & 0xFF) {
            case FloorHandover:
                if (!word(operand)) return;
                if (!c.check.require(operand < c.roomCount(), "floorData",
                                     base + 2 * static_cast<int64_t>(i - 1),
                                     "room %zu sector %zu hands over to room %u of %zu", room, sector,
                                     operand, c.roomCount()))
                    return;
                break;
            case FloorSlope:
            case CeilingSlope:
                if (!word(operand)) return;
                break;
            case FloorTrigger: {
                if (!word(operand)) return;
                int32_t count = 0;
                uint16_t a = 0;
                // A trigger's words end with their own end bit, held in a, which is separate from
                // the end bit of the command word w. The terminating word is counted too, so words
                // without the bit, then one with it, make a count of 2 for one plain word before
                // the last.
                do {
                    if (!word(a)) return;
                    ++count;
                } while (!(a & FloorEndBit));
                if (!c.check.require(count <= MaxTriggerWords, "floorData",
                                     base + 2 * static_cast<int64_t>(i - 1),
                                     "room %zu sector %zu has a trigger of %d words; at most %d", room,
                                     sector, count, MaxTriggerWords))
                    return;
                break;
            }
            default: break;
        }
        if (w & FloorEndBit) return;
    }
}

void checkFloorData(Context& c) {
    for (size_t r = 0; r < c.roomCount() && c.check.ok; ++r) {
        const Room& room = c.level.rooms[r];
        const RoomLargest& largest = c.at.rooms[r].largest;
        // Only the span from the first sector with a list to the last is visited, as
        // largestIndices found it. Sectors inside the span may still have index 0, hence the test.
        for (size_t s = largest.firstFloorList; s < largest.endFloorList && c.check.ok; ++s)
            if (room.sectors[s].floorIndex != 0) checkFloorList(c, r, s, room.sectors[s].floorIndex);
    }
}

// Reads the words of a mesh record in order, failing at the end of MeshData.
struct MeshCursor {
    const std::vector<uint16_t>& words;
    // Index of the next word to read. It must never exceed words.size(), because skip subtracts it
    // from the size in unsigned arithmetic and a larger value would wrap to a huge remainder.
    size_t i;
    bool word(uint16_t& w) {
        if (i >= words.size()) return false;
        w = words[i++];
        return true;
    }
    bool skip(size_t n) {
        // Compares against what remains instead of adding n to i, so a large n cannot wrap round
        // and appear to fit.
        if (n > words.size() - i) return false;
        i += n;
        return true;
    }
};

// True when the next count faces of Corners vertices and a texture word
// all lie inside MeshData and name vertices below nv and (when textured)
// textures below nt: the common case, checked in one pass.
template <int Corners>
bool meshFacesInside(const MeshCursor& m, uint16_t count, int nv, bool textured, size_t nt) {
    // Each face is its corner indices followed by one texture word, so 6 quads take 6 * 5 = 30
    // words. The length is tested before the pointer below is used.
    size_t words = static_cast<size_t>(count) * (Corners + 1);
    if (words > m.words.size() - m.i) return false;
    const uint16_t* w = m.words.data() + m.i;
    uint16_t vertex = 0, texture = 0;
    for (size_t f = 0; f < count; ++f, w += Corners + 1) {
        for (int k = 0; k < Corners; ++k) vertex = std::max(vertex, w[k]);
        texture = std::max(texture, w[Corners]);
    }
    // The count of 0 is let through first, since a mesh without vertices has nv = 0 and the
    // untouched maximum 0 would fail against it. For untextured faces the last word is still
    // skipped over but its value is not judged.
    return count == 0 || (vertex < nv && (!textured || texture < nt));
}

template <int Corners>
void checkMeshFaces(Context& c, MeshCursor& m, size_t offset, int nv, bool textured) {
    uint16_t count = 0;
    // The offset is taken before m.word moves the cursor; computed afterwards it would point one
    // word too far.
    int64_t byte = c.at.meshData + 2 * static_cast<int64_t>(m.i);
    if (!c.check.require(m.word(count), "meshData", byte, "mesh at byte %zu is cut short", offset)) return;
    if (meshFacesInside<Corners>(m, count, nv, textured, c.level.objectTextures.size())) {
        m.i += static_cast<size_t>(count) * (Corners + 1);
        return;
    }
    size_t textures = c.level.objectTextures.size();
    for (uint16_t f = 0; f < count && c.check.ok; ++f) {
        for (int k = 0; k < Corners && c.check.ok; ++k) {
            uint16_t v = 0;
            byte = c.at.meshData + 2 * static_cast<int64_t>(m.i);
            if (c.check.require(m.word(v), "meshData", byte, "mesh at byte %zu is cut short", offset))
                c.check.require(v < nv, "meshData", byte, "mesh at byte %zu face %u names vertex %u of %d",
                                offset, f, v, nv);
        }
        uint16_t t = 0;
        byte = c.at.meshData + 2 * static_cast<int64_t>(m.i);
        if (!c.check.require(m.word(t), "meshData", byte, "mesh at byte %zu is cut short", offset)) return;
        if (textured)
            c.check.require(t < textures, "meshData", byte,
                            "mesh at byte %zu face %u names texture %u of %zu", offset, f, t, textures);
    }
}

// One mesh record starting at word index start; returns the word index after it.
size_t checkMeshRecord(Context& c, size_t start) {
    MeshCursor m{c.level.meshData, start};
    size_t offset = 2 * start;
    int64_t byte = c.at.meshData + static_cast<int64_t>(offset);
    uint16_t w = 0;
    if (!c.check.require(m.skip(5) && m.word(w), "meshData", byte, "mesh at byte %zu is cut short", offset))
        return 0;
    // The count is stored as a signed 16-bit word. A negative one is refused before the cast to
    // size_t, where it would become an enormous number of words to skip.
    int nv = static_cast<int16_t>(w);
    if (!c.check.require(nv >= 0 && m.skip(3 * static_cast<size_t>(nv)) && m.word(w), "meshData", byte,
                         "mesh at byte %zu has a bad vertex list (%d vertices)", offset, nv))
        return 0;
    // The sign selects the kind of data: 8 means eight normals of three words, 24 in all, while -8
    // means eight light values of one word each. Negating is done in int, so even -32768 has a
    // positive counterpart.
    int nn = static_cast<int16_t>(w);
    size_t shadeWords = nn > 0 ? 3 * static_cast<size_t>(nn) : static_cast<size_t>(-nn);
    int shades = nn > 0 ? nn : -nn;
    // There must be at least one normal or light value for each vertex, or none at all.
    if (!c.check.require((shades >= nv || nn == 0) && m.skip(shadeWords), "meshData", byte,
                         "mesh at byte %zu has %d normals or light values for %d vertices", offset, shades,
                         nv))
        return 0;
    // The four lists must be read in the order they are stored: textured quads, textured
    // triangles, then plain quads and plain triangles. Each call starts where the previous one
    // left the cursor.
    checkMeshFaces<4>(c, m, offset, nv, true);
    checkMeshFaces<3>(c, m, offset, nv, true);
    checkMeshFaces<4>(c, m, offset, nv, false);
    checkMeshFaces<3>(c, m, offset, nv, false);
    // Rounds an odd word index up to an even one: 27 becomes 28, byte 56, while 28 stays. Without
    // this the walk would read padding as the start of the next mesh.
    return (m.i + 1) & ~static_cast<size_t>(1);  // next record at a 4-byte boundary
}

void checkMeshes(Context& c) {
    const auto& md = c.level.meshData;
    // Records are walked back to back from the start of MeshData, whether or not an offset names
    // them. The mesh offsets are then only compared with the size of the data.
    for (size_t at = 0; at < md.size() && c.check.ok;) at = checkMeshRecord(c, at);
    size_t bytes = 2 * md.size();
    for (size_t i = 0; i < c.level.meshOffsets.size() && c.check.ok; ++i) {
        uint32_t o = c.level.meshOffsets[i];
        c.check.require(o < bytes || o == 0, "meshOffsets", c.at.meshOffsets + 4 * static_cast<int64_t>(i),
                        "mesh %zu starts at byte %u of %zu", i, o, bytes);
    }
}

// Both ends belong to the animation, so one with equal first and last frames has exactly one valid
// frame.
bool frameInside(const Animation& a, uint16_t frame) { return frame >= a.firstFrame && frame <= a.lastFrame; }

// Operand counts of the animation command opcodes.
int commandOperands(int16_t opcode) {
    switch (opcode) {
        case 1: return 3;
        case 2:
        case 5:
        case 6: return 2;
        default: return 0;
    }
}

void checkAnimation(Context& c, size_t i) {
    const LevelData& l = c.level;
    const Animation& a = l.animations[i];
    int64_t byte = c.at.animations + 32 * static_cast<int64_t>(i);
    size_t n = l.animations.size();
    c.check.require(a.frameRate >= 1, "animations", byte + 4, "animation %zu has frame rate 0", i);
    c.check.require(a.lastFrame >= a.firstFrame, "animations", byte + 18,
                    "animation %zu ends at frame %u before its first frame %u", i, a.lastFrame, a.firstFrame);
    // frameOffset counts bytes and frameData holds 16-bit words, hence the halving. An offset of
    // 100 is word 50, and the array must then have at least 60 words.
    c.check.require(a.frameOffset / 2 + 10 <= l.frameData.size(), "animations", byte,
                    "animation %zu starts at frame data byte %u of %zu", i, a.frameOffset,
                    2 * l.frameData.size());
    // The frame is tested only once nextAnimation is known to be in range, because the test itself
    // looks that animation up.
    if (c.check.require(a.nextAnimation < n, "animations", byte + 20,
                        "animation %zu leads to animation %u of %zu", i, a.nextAnimation, n))
        c.check.require(frameInside(l.animations[a.nextAnimation], a.nextFrame), "animations", byte + 22,
                        "animation %zu leads to frame %u outside animation %u", i, a.nextFrame,
                        a.nextAnimation);
    // A range may end exactly at the size of the array: first 8 with count 2 fits 10 state
    // changes, first 9 does not.
    c.check.require(a.firstStateChange + static_cast<size_t>(a.stateChangeCount) <= l.stateChanges.size(),
                    "animations", byte + 24, "animation %zu names state changes %u..%u of %zu", i,
                    a.firstStateChange, a.firstStateChange + a.stateChangeCount, l.stateChanges.size());
    size_t w = a.firstCommand;
    // Commands vary in length, so each one has to be stepped over to find the next: one word for
    // the opcode plus its operands. With 10 words in the list, opcode 1 at word 6 ends at 10 and
    // passes, while at word 7 it would end at 11 and fail. The start is tested before the opcode
    // is read.
    for (int k = 0; k < a.commandCount && c.check.ok; ++k) {
        bool inside = w < l.animCommands.size();
        if (inside) {
            w += 1 + static_cast<size_t>(commandOperands(l.animCommands[w]));
            inside = w <= l.animCommands.size();
        }
        c.check.require(inside, "animations", byte + 30,
                        "animation %zu has commands past the end of the command list", i);
    }
}

void checkAnimations(Context& c) {
    const LevelData& l = c.level;
    for (size_t i = 0; i < l.animations.size() && c.check.ok; ++i) checkAnimation(c, i);
    // Checks the rest of the chain: an animation names state changes, these name ranges, and a
    // range leads back to an animation and a frame in it. Each array is checked once by itself, so
    // loops in the chain do no harm here.
    for (size_t i = 0; i < l.stateChanges.size() && c.check.ok; ++i) {
        const StateChange& s = l.stateChanges[i];
        c.check.require(s.firstRange + static_cast<size_t>(s.rangeCount) <= l.animRanges.size(),
                        "stateChanges", c.at.stateChanges + 6 * static_cast<int64_t>(i),
                        "state change %zu names ranges %u..%u of %zu", i, s.firstRange,
                        s.firstRange + s.rangeCount, l.animRanges.size());
    }
    for (size_t i = 0; i < l.animRanges.size() && c.check.ok; ++i) {
        const AnimRange& r = l.animRanges[i];
        int64_t byte = c.at.animRanges + 8 * static_cast<int64_t>(i);
        if (c.check.require(r.nextAnimation < l.animations.size(), "animRanges", byte + 4,
                            "range %zu leads to animation %u of %zu", i, r.nextAnimation,
                            l.animations.size()))
            c.check.require(frameInside(l.animations[r.nextAnimation], r.nextFrame), "animRanges", byte + 6,
                            "range %zu leads to frame %u outside animation %u", i, r.nextFrame,
                            r.nextAnimation);
    }
}

void checkModels(Context& c) {
    const LevelData& l = c.level;
    for (size_t i = 0; i < l.models.size() && c.check.ok; ++i) {
        const Model& m = l.models[i];
        int64_t byte = c.at.models + 18 * static_cast<int64_t>(i);
        c.check.require(m.firstMesh + static_cast<size_t>(m.meshCount) <= l.meshOffsets.size(), "models",
                        byte + 6, "model %zu names meshes %u..%u of %zu", i, m.firstMesh,
                        m.firstMesh + m.meshCount, l.meshOffsets.size());
        // The first mesh is the root and has no entry in the tree; the others take four words
        // each. A model of 5 meshes needs 16 words, and one of a single mesh or none needs none.
        size_t joints = m.meshCount > 0 ? 4 * static_cast<size_t>(m.meshCount - 1) : 0;
        c.check.require(m.meshTree >= l.meshTree.size() || m.meshTree + joints <= l.meshTree.size(), "models",
                        byte + 8, "model %zu mesh tree runs past word %zu", i, l.meshTree.size());
        c.check.require(m.animation < l.animations.size(), "models", byte + 16,
                        "model %zu names animation %u of %zu", i, m.animation, l.animations.size());
    }
    for (size_t i = 0; i < l.staticMeshes.size() && c.check.ok; ++i)
        c.check.require(l.staticMeshes[i].mesh < l.meshOffsets.size(), "staticMeshes",
                        c.at.staticMeshes + 32 * static_cast<int64_t>(i) + 4,
                        "static mesh %zu names mesh %u of %zu", i, l.staticMeshes[i].mesh,
                        l.meshOffsets.size());
}

void checkTextures(Context& c) {
    const LevelData& l = c.level;
    c.check.require(l.tileCount <= MaxTiles, "tiles", 4,
                    "the level has %u tiles; at most %u fit the texture atlas", l.tileCount, MaxTiles);
    // A texture names one of the level's tiles; a level without tiles draws
    // every texture plain white, whatever tile it names.
    auto tileInside = [&](uint32_t tile) { return l.tileCount == 0 || tile < l.tileCount; };
    for (size_t i = 0; i < l.objectTextures.size() && c.check.ok; ++i) {
        // The mask drops the top two bits of the tile word before comparing, so 0x8003 names tile
        // 3. Sprite textures below are compared unmasked.
        uint32_t tile = l.objectTextures[i].tile & ObjectTextureTileMask;
        c.check.require(tileInside(tile), "objectTextures",
                        c.at.objectTextures + 20 * static_cast<int64_t>(i) + 2,
                        "object texture %zu names tile %u of %u", i, tile, l.tileCount);
    }
    for (size_t i = 0; i < l.spriteTextures.size() && c.check.ok; ++i)
        c.check.require(tileInside(l.spriteTextures[i].tile), "spriteTextures",
                        c.at.spriteTextures + 16 * static_cast<int64_t>(i),
                        "sprite texture %zu names tile %u of %u", i, l.spriteTextures[i].tile, l.tileCount);
    for (size_t i = 0; i < l.spriteSequences.size() && c.check.ok; ++i) {
        const SpriteSequence& s = l.spriteSequences[i];
        // firstTexture is tested for being negative before it is added to an unsigned length,
        // where the sum could wrap back into range.
        c.check.require(s.length >= 1 && s.firstTexture >= 0 &&
                            s.firstTexture + static_cast<size_t>(s.length) <= l.spriteTextures.size(),
                        "spriteSequences", c.at.spriteSequences + 8 * static_cast<int64_t>(i) + 4,
                        "sprite sequence %zu names sprites %d..%d of %zu", i, s.firstTexture,
                        s.firstTexture + s.length, l.spriteTextures.size());
    }
    const auto& at = l.animTextureData;
    if (at.empty()) return;
    // Word 0 holds the number of groups, so the groups start at word 1. An empty array has no
    // count to read and has already been accepted.
    size_t w = 1;
    for (int g = 0; g < at[0] && c.check.ok; ++g) {
        int64_t byte = c.at.animTextureData + 2 * static_cast<int64_t>(w);
        if (!c.check.require(w < at.size(), "animTextureData", byte, "group %d runs past the end", g)) return;
        // A group's count word is one less than its number of textures: 2 is followed by three
        // indices. That is why the length test adds 1 and the loop below runs up to and including
        // n.
        int n = static_cast<int16_t>(at[w++]);
        if (!c.check.require(n >= 0 && w + static_cast<size_t>(n) + 1 <= at.size(), "animTextureData", byte,
                             "group %d of %d textures runs past the end", g, n + 1))
            return;
        for (int k = 0; k <= n && c.check.ok; ++k, ++w)
            c.check.require(at[w] < l.objectTextures.size(), "animTextureData",
                            c.at.animTextureData + 2 * static_cast<int64_t>(w),
                            "group %d names texture %u of %zu", g, at[w], l.objectTextures.size());
    }
}

void checkPlacements(Context& c) {
    const LevelData& l = c.level;
    for (size_t i = 0; i < l.cameraSpots.size() && c.check.ok; ++i)
        c.check.require(
            l.cameraSpots[i].room >= 0 && static_cast<size_t>(l.cameraSpots[i].room) < c.roomCount(),
            "cameraSpots", c.at.cameraSpots + 16 * static_cast<int64_t>(i) + 12,
            "camera %zu names room %d of %zu", i, l.cameraSpots[i].room, c.roomCount());
    // A second pass, so a bad room in a later camera is reported before a bad position in an
    // earlier one.
    for (size_t i = 0; i < l.cameraSpots.size() && c.check.ok; ++i) {
        const CameraSpot& s = l.cameraSpots[i];
        c.check.require(withinWorld(s.x) && withinWorld(s.y) && withinWorld(s.z), "cameraSpots",
                        c.at.cameraSpots + 16 * static_cast<int64_t>(i),
                        "camera %zu at (%d, %d, %d) lies beyond +-%lld", i, s.x, s.y, s.z,
                        static_cast<long long>(MaxWorldCoordinate));
    }
    // The bound is itemCount, not the length of items, so entries beyond it are not examined.
    for (size_t i = 0; i < l.itemCount && c.check.ok; ++i) {
        const Item& it = l.items[i];
        int64_t byte = c.at.items + 22 * static_cast<int64_t>(i);
        if (!c.check.require(it.room >= 0 && static_cast<size_t>(it.room) < c.roomCount(), "items", byte + 2,
                             "item %zu names room %d of %zu", i, it.room, c.roomCount()))
            break;
        c.check.require(withinWorld(it.x) && withinWorld(it.y) && withinWorld(it.z), "items", byte + 4,
                        "item %zu at (%d, %d, %d) lies beyond +-%lld", i, it.x, it.y, it.z,
                        static_cast<long long>(MaxWorldCoordinate));
    }
}

void checkSounds(Context& c) {
    const LevelData& l = c.level;
    for (size_t i = 0; i < l.soundMap.size() && c.check.ok; ++i) {
        int16_t e = l.soundMap[i];
        // An entry of -1 stands for no sound info and is accepted; other negative values are
        // refused before the cast to size_t.
        c.check.require(e == -1 || (e >= 0 && static_cast<size_t>(e) < l.soundInfos.size()), "soundMap",
                        c.at.soundMap + 2 * static_cast<int64_t>(i), "sound %zu names sound info %d of %zu",
                        i, e, l.soundInfos.size());
    }
    for (size_t i = 0; i < l.soundInfos.size() && c.check.ok; ++i) {
        const SoundInfo& s = l.soundInfos[i];
        // The number of samples is in bits 2 to 7 of flags: 0x0C gives 3, so a firstSample of 10
        // needs at least 13 sample offsets.
        size_t variants = (s.flags >> 2) & 0x3F;
        if (variants == 0) variants = 1;  // a count of 0 plays the first sample
        c.check.require(s.firstSample + variants <= l.sampleOffsets.size(), "soundInfos",
                        c.at.soundInfos + 8 * static_cast<int64_t>(i),
                        "sound info %zu names samples %u..%zu of %zu", i, s.firstSample,
                        s.firstSample + variants, l.sampleOffsets.size());
    }
    for (size_t i = 0; i < l.sampleOffsets.size() && c.check.ok; ++i)
        c.check.require(l.sampleOffsets[i] < l.sampleData.size(), "sampleOffsets",
                        c.at.sampleOffsets + 4 * static_cast<int64_t>(i),
                        "sample %zu starts at byte %u of %zu", i, l.sampleOffsets[i], l.sampleData.size());
}

// The goal is a pick-up of the level file's own Items: collecting it is what
// reaching it means.
void checkGoal(Context& c) {
    const LevelData& l = c.level;
    // A negative goalItem means the level has no goal. The ok test also keeps this from looking at
    // items after an earlier fault.
    if (l.goalItem < 0 || !c.check.ok) return;
    const size_t goal = static_cast<size_t>(l.goalItem);
    // The item number follows the record's tag in the file, so the fault is placed just behind it.
    int64_t byte = c.at.goal + static_cast<int64_t>(sizeof GoalRecordTag);
    if (!c.check.require(goal < l.itemCount, "goal", byte, "names item %zu of %u", goal, l.itemCount)) return;
    c.check.require(isPickupType(l.items[goal].type), "goal", byte,
                    "names item %zu, of type %d, which is not a pick-up", goal, l.items[goal].type);
}

}  // namespace

// Tests x and z only; height is left to the caller. The near edges belong to the grid and the far
// edges do not, so a point on the border between two adjacent grids is in just one of them.
bool roomGridHolds(const Room& room, int64_t x, int64_t z) {
    int64_t dx = x - room.info.x, dz = z - room.info.z;
    return dx >= 0 && dz >= 0 && dx < int64_t{room.xSectors} * SectorSize &&
           dz < int64_t{room.zSectors} * SectorSize;
}

// Returns the first match in file order when rooms overlap, and -1 when none holds the point. yTop
// is the smaller number, and both heights count as inside, unlike the far edges of the grid.
int32_t roomHoldingPoint(const LevelData& level, int64_t x, int64_t y, int64_t z) {
    for (size_t r = 0; r < level.rooms.size(); ++r) {
        const Room& room = level.rooms[r];
        if (roomGridHolds(room, x, z) && y >= room.info.yTop && y <= room.info.yBottom)
            return static_cast<int32_t>(r);
    }
    return -1;
}

void placeItemsInTheirRooms(LevelData& level) {
    for (size_t i = 0; i < level.itemCount; ++i) {
        Item& it = level.items[i];
        if (roomGridHolds(level.rooms[static_cast<size_t>(it.room)], it.x, it.z)) continue;
        int32_t holder = roomHoldingPoint(level, it.x, it.y, it.z);
        if (holder >= 0) it.room = static_cast<int16_t>(holder);
    }
}

// modelIndex counts from 1 for models, so it may equal models.size(), while 0 and negative values
// are no model. The message about every room is accurate only after placeItemsInTheirRooms, since
// just the item's own room is tested here. why may be null and is left alone on success.
bool playerCanPlay(const LevelData& level, size_t item, std::string* why) {
    const Item& it = level.items[item];
    std::string problem;
    if (it.modelIndex <= 0 || static_cast<size_t>(it.modelIndex) > level.models.size())
        problem = "no model has its type " + std::to_string(it.type);
    else if (!roomGridHolds(level.rooms[static_cast<size_t>(it.room)], it.x, it.z))
        problem = "it lies at (" + std::to_string(it.x) + ", " + std::to_string(it.y) + ", " +
                  std::to_string(it.z) + ") outside every room";
    if (problem.empty()) return true;
    if (why) *why = "item " + std::to_string(item) + " is the player, but " + problem;
    return false;
}

// Independent running maxima, one for each field of a record, over a whole
// array: loops that the compiler turns into vector maxima (the build asks it
// to for this file).
RoomLargest largestIndices(const Room& room) {
    RoomLargest l;
    uint16_t a = 0, b = 0, c = 0, d = 0, t = 0;
    for (const RoomQuad& q : room.quads) {
        a = std::max(a, q.vertices[0]);
        b = std::max(b, q.vertices[1]);
        c = std::max(c, q.vertices[2]);
        d = std::max(d, q.vertices[3]);
        t = std::max(t, q.texture);
    }
    l.quadVertex = std::max({a, b, c, d});
    l.quadTexture = t;
    // The maxima are reused, so they must be cleared or quad indices would leak into the triangle
    // results. d needs no reset because nothing below reads it.
    a = b = c = t = 0;
    for (const RoomTriangle& f : room.triangles) {
        a = std::max(a, f.vertices[0]);
        b = std::max(b, f.vertices[1]);
        c = std::max(c, f.vertices[2]);
        t = std::max(t, f.texture);
    }
    l.triangleVertex = std::max({a, b, c});
    l.triangleTexture = t;
    a = t = 0;
    for (const RoomSprite& s : room.sprites) {
        a = std::max(a, s.vertex);
        t = std::max(t, s.texture);
    }
    l.spriteVertex = a;
    l.spriteTexture = t;
    // Room links one up, so that NoRoom (255) wraps to 0 and a sector that
    // names no room below or above counts as naming room 0.
    uint16_t floor = 0;
    // Kept to 8 bits so that the increment wraps. Links 3, 255 and 11 become 4, 0 and 12; the
    // maximum 12 is turned back into 11 below, and a maximum of 0 is left as room 0.
    uint8_t below = 0, above = 0;
    for (const Sector& s : room.sectors) {
        floor = std::max(floor, s.floorIndex);
        below = std::max(below, static_cast<uint8_t>(s.roomBelow + 1));
        above = std::max(above, static_cast<uint8_t>(s.roomAbove + 1));
    }
    l.floorIndex = floor;
    l.roomBelow = below > 0 ? below - 1u : 0u;
    l.roomAbove = above > 0 ? above - 1u : 0u;
    // A nonzero maximum proves that some sector has a list, which is what stops both searches
    // inside the array. Floor indices 0, 0, 7, 0, 9, 0 give first 2 and end 5, the end being one
    // past the last sector with a list.
    if (floor != 0) {  // some sector names a list: from the first such to the last
        const auto& s = room.sectors;
        while (s[l.firstFloorList].floorIndex == 0) ++l.firstFloorList;
        l.endFloorList = static_cast<uint32_t>(s.size());
        while (s[l.endFloorList - 1].floorIndex == 0) --l.endFloorList;
    }
    return l;
}

// checkRooms must come before checkFloorData, which starts its walks at indices the former has
// bounded. The other checks may be called after a fault, since their loops and guards test
// check.ok. error is meaningful only when this returns false.
bool validateLevel(const LevelData& level, const FileOffsets& offsets, LevelError& error) {
    Checker check(error);
    Context c{level, offsets, check};
    checkTextures(c);
    checkRooms(c);
    checkFloorData(c);
    checkMeshes(c);
    checkAnimations(c);
    checkModels(c);
    checkPlacements(c);
    checkSounds(c);
    checkGoal(c);
    return check.ok;
}
