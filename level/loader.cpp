#include "level/loader.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "core/memory.h"
#include "level/file_offsets.h"
#include "level/validate.h"

namespace {

// Reads the file block by block, remembering which block it is in so that a
// short file is reported with the block's name.
//
// A file is read through a window that stays in the cache: each byte is
// copied once from the system into the window and once into its record,
// while it is still fresh, and an array larger than the window a window at
// a time. A memory block is its own window.
class BlockReader {
public:
    BlockReader(Reader& r, LevelError& e) : reader(r), error(e), at(r.position), size(r.size) {
        if (r.file) {
            // Plain new[]: overwritten before it is read, so not zero-filled
            // (the web build's C++ library has no make_unique_for_overwrite).
            buffer.reset(new uint8_t[WindowBytes + 2 * PageBytes]);
        } else {
            window = r.data;
            windowEnd = r.size;
        }
    }

    // Set by readBlocks() before it reads a block, so that fail() can name it.
    const char* block = "version";

    template <typename T>
    bool get(T& out) {
        // The size is cast to signed because windowEnd - at goes negative once a skip or a direct
        // read has moved past the window; compared as unsigned, it would look like a huge number
        // of bytes left.
        if (at >= windowStart && static_cast<int64_t>(sizeof(T)) <= windowEnd - at) {
            std::memcpy(&out, window + (at - windowStart), sizeof(T));
            at += static_cast<int64_t>(sizeof(T));
            return true;
        }
        return bytesPastWindow(reinterpret_cast<uint8_t*>(&out), sizeof(T));
    }

    // count values, or records whose memory layout is their file layout,
    // copied out of the window whole records at a time into a vector that is
    // reserved, not filled first. A count whose bytes would pass the end of
    // the file fails before anything is allocated.
    template <typename T>
    bool array(std::vector<T>& out, uint64_t count) {
        static_assert(std::is_trivially_copyable_v<T> && (std::is_scalar_v<T> || std::is_aggregate_v<T>),
                      "values or plain records, which the window's bytes can stand for");
        out.clear();
        if (count == 0) return true;
        if (!fits(count, sizeof(T))) return false;
        out.reserve(count);
        while (out.size() < count) {
            size_t held = at >= windowStart && at < windowEnd
                              ? static_cast<size_t>(windowEnd - at) / sizeof(T)
                              : 0;
            if (held == 0) {
                if (!reader.file || !refill()) return fail();
                continue;
            }
            size_t take = std::min(held, static_cast<size_t>(count) - out.size());
            appendRecords(out, window + (at - windowStart), take);
            at += static_cast<int64_t>(take * sizeof(T));
        }
        return true;
    }

    bool bytes(void* out, int64_t n) {
        if (at >= windowStart && n <= windowEnd - at) {
            std::memcpy(out, window + (at - windowStart), static_cast<size_t>(n));
            at += n;
            return true;
        }
        return bytesPastWindow(static_cast<uint8_t*>(out), n);
    }

    bool skip(int64_t n) { return seek(at + n); }
    bool seek(int64_t p) {
        if (p < 0 || p > size) return fail();
        at = p;
        return true;
    }
    int64_t position() const { return at; }
    int64_t remaining() const { return size - at; }

    // A count of records whose bytes must all lie inside the file.
    bool fits(uint64_t count, uint64_t recordSize) {
        // The product is taken in 64 bits, so a 32-bit count cannot wrap it. The cast relies on at
        // not being past size: a negative difference would become huge and let every count
        // through.
        if (count * recordSize <= static_cast<uint64_t>(size - at)) return true;
        return fail();
    }

    bool fail() {
        // Only the first failure is kept, so a caller that fails again on the way out does not
        // replace the block and byte where the trouble began.
        if (error.detail.empty()) {
            error.block = block;
            error.detail = "the file ends inside this block";
            error.byte = at;
        }
        return false;
    }

private:
    // The window's bytes are the records' own representation (their layout
    // is asserted below): at the type's alignment the vector copies them in
    // one go, or in pieces where the copy would be slow (below); elsewhere
    // record by record.
    template <typename T>
    static void appendRecords(std::vector<T>& out, const uint8_t* from, size_t count) {
        if (reinterpret_cast<uintptr_t>(from) % alignof(T) != 0) {
            for (size_t k = 0; k < count; ++k, from += sizeof(T)) {
                T record;
                std::memcpy(&record, from, sizeof(T));
                out.push_back(record);
            }
            return;
        }
        const T* records = std::launder(reinterpret_cast<const T*>(from));
        // glibc copies 2 KiB and more with `rep movsb`, which runs at a
        // twentieth of its speed on AMD's processors where the destination
        // lies less than 32 bytes past the source within a page; pieces of
        // 1 KiB are copied with vector moves.
        auto distance = (reinterpret_cast<uintptr_t>(out.data() + out.size()) -
                         reinterpret_cast<uintptr_t>(from)) %
                        static_cast<uintptr_t>(PageBytes);
        size_t piece = distance < 64 ? std::max<size_t>(1, 1024 / sizeof(T)) : count;
        for (size_t k = 0; k < count; k += piece)
            out.insert(out.end(), records + k, records + std::min(count, k + piece));
    }

    // Large enough that the system is asked a few dozen times for a level,
    // small enough to stay in the second-level cache.
    static constexpr int64_t WindowBytes = 256 * 1024;
    static constexpr int64_t PageBytes = 4096;

#if defined(__GNUC__)
    __attribute__((noinline))
#endif
    bool
    bytesPastWindow(uint8_t* out, int64_t n) {
        if (n < 0 || n > size - at || !reader.file) return fail();
        if (at >= windowStart && at < windowEnd) {  // the part the window still holds
            int64_t held = windowEnd - at;
            std::memcpy(out, window + (at - windowStart), static_cast<size_t>(held));
            at += held;
            out += held;
            n -= held;
        }
        return refill() && bytes(out, n);
    }

    // The window from the position on, as far as the file goes. Each byte
    // lies at the place within a page that it has in the file: the system
    // copies a page at a time, and on some processors (AMD's, at least) that
    // copy runs at a seventh of its speed where the destination lies a few
    // bytes past the source within a page. Records in the window are then
    // aligned as they are in the file.
    bool refill() {
        int64_t count = std::min(WindowBytes, size - at);
        auto page = (reinterpret_cast<uintptr_t>(buffer.get()) + PageBytes - 1) & ~uintptr_t(PageBytes - 1);
        uint8_t* to = reinterpret_cast<uint8_t*>(page) + at % PageBytes;
        if (!reader.seek(static_cast<int32_t>(at)) || !reader.read(to, static_cast<int32_t>(count)))
            return fail();
        window = to;
        windowStart = at;
        windowEnd = at + count;
        return true;
    }

    Reader& reader;
    LevelError& error;
    std::unique_ptr<uint8_t[]> buffer;  // the window of a file
    const uint8_t* window = nullptr;    // the bytes from windowStart to windowEnd
    int64_t windowStart = 0, windowEnd = 0;
    int64_t at;    // the position in the file
    int64_t size;  // the file's length
};

// What follows the last block: nothing in a level of the original format,
// where reading stops. A level that names its goal ends with the goal record;
// any other bytes are left unread, as they always were, but bytes that begin
// as the record does and stop short of its end are a file cut inside it.
bool readGoal(BlockReader& in, LevelData& level, int64_t& at) {
    at = in.position();
    char tag[sizeof GoalRecordTag];
    int64_t present = std::min<int64_t>(in.remaining(), sizeof tag);
    if (present <= 0) return true;
    if (!in.bytes(tag, present)) return false;
    if (std::memcmp(tag, GoalRecordTag, static_cast<size_t>(present)) != 0) return in.seek(at);
    uint16_t item = 0;
    if (present < static_cast<int64_t>(sizeof tag) || !in.get(item)) return in.fail();
    level.goalItem = item;
    return true;
}

// Room records stored exactly as the file lays them out (little-endian
// fields in file order, no padding), so whole arrays are copied at once.
static_assert(sizeof(RoomVertex) == 8 && offsetof(RoomVertex, lighting) == 6);
static_assert(sizeof(RoomQuad) == 10 && offsetof(RoomQuad, texture) == 8);
static_assert(sizeof(RoomTriangle) == 8 && offsetof(RoomTriangle, texture) == 6);
static_assert(sizeof(RoomSprite) == 4 && offsetof(RoomSprite, texture) == 2);
static_assert(sizeof(Portal) == 32 && offsetof(Portal, normal) == 2 && offsetof(Portal, vertices) == 8);
static_assert(sizeof(Sector) == 8 && offsetof(Sector, roomBelow) == 4 && offsetof(Sector, ceiling) == 7);

// Read field by field because the 18 bytes in the file (12 + 2 + 4) have no padding, while in
// memory range is normally aligned to 4 bytes.
bool readLight(BlockReader& in, RoomLight& l) {
    return in.get(l.x) && in.get(l.y) && in.get(l.z) && in.get(l.intensity) && in.get(l.range);
}

bool readStatic(BlockReader& in, RoomStaticMesh& s) {
    return in.get(s.x) && in.get(s.y) && in.get(s.z) && in.get(s.rotation) && in.get(s.intensity) &&
           in.get(s.meshId);
}

// A counted list of records read one by one; counts are checked against the
// bytes left before anything is allocated.
template <typename Count, typename T, typename ReadOne>
bool readCounted(BlockReader& in, std::vector<T>& out, uint64_t recordSize, ReadOne readOne,
                 int64_t* firstRecord = nullptr) {
    Count count = 0;
    if (!in.get(count)) return false;
    if (firstRecord) *firstRecord = in.position();
    if (!in.fits(count, recordSize)) return false;
    out.clear();
    out.reserve(count);
    for (Count k = 0; k < count; ++k)
        if (!readOne(in, out.emplace_back())) return false;
    return true;
}

template <typename T, typename ReadOne>
bool readRecords(BlockReader& in, std::vector<T>& out, uint64_t size, ReadOne one, int64_t& at) {
    return readCounted<uint32_t>(in, out, size, one, &at);
}

// The count is in elements of T, not always 16-bit words: sampleData counts bytes, and meshOffsets
// counts 4-byte values.
template <typename T>
bool readWords(BlockReader& in, std::vector<T>& out, int64_t& at) {
    uint32_t count = 0;
    if (!in.get(count)) return false;
    at = in.position();
    return in.array(out, count);
}

bool readRoomGeometry(BlockReader& in, Room& room, RoomOffsets& at) {
    int64_t start = in.position();
    // dataSize counts 16-bit words, hence the factor 2.
    int64_t end = start + 2 * static_cast<int64_t>(room.dataSize);
    int16_t n = 0;
    auto counted = [&](auto& out, int64_t& first) {
        if (!in.get(n)) return false;
        first = in.position();
        int64_t size = static_cast<int64_t>(sizeof(out[0]));
        // A list must end inside the room's own block, not merely inside the file. Even empty
        // lists need their four counts, so a dataSize below 4 fails here.
        if (n < 0 || first + static_cast<int64_t>(n) * size > end) return in.fail();
        return in.array(out, static_cast<uint64_t>(n));
    };
    if (!counted(room.vertices, at.vertices)) return false;
    if (!counted(room.quads, at.quads)) return false;
    if (!counted(room.triangles, at.triangles)) return false;
    if (!counted(room.sprites, at.sprites)) return false;
    // Words left over after the sprites are skipped, so the portals are read from where dataSize
    // says they begin.
    return in.seek(end);
}

bool readRoom(BlockReader& in, Room& room, RoomOffsets& at) {
    at.start = in.position();
    RoomInfo& info = room.info;
    if (!in.get(info.x) || !in.get(info.z) || !in.get(info.yBottom) || !in.get(info.yTop) ||
        !in.get(room.dataSize))
        return false;
    // The length is checked first, so the block's computed end lies inside the file before any
    // list is measured against it.
    if (!in.fits(room.dataSize, 2) || !readRoomGeometry(in, room, at)) return false;
    uint16_t portals = 0;
    if (!in.get(portals)) return false;
    at.portals = in.position();
    if (!in.array(room.portals, portals)) return false;
    if (!in.get(room.zSectors) || !in.get(room.xSectors)) return false;
    // The cast keeps the product unsigned: 65535 x 65535 = 4294836225 still fits in 32 bits, but
    // would overflow the int that both factors otherwise promote to.
    uint32_t sectors = static_cast<uint32_t>(room.zSectors) * room.xSectors;
    at.sectors = in.position();
    if (!in.array(room.sectors, sectors)) return false;
    if (!in.get(room.ambient)) return false;
    if (!readCounted<uint16_t>(in, room.lights, 18, readLight)) return false;
    if (!readCounted<uint16_t>(in, room.statics, 18, readStatic, &at.statics)) return false;
    at.largest = largestIndices(room);  // while the room's arrays are still in the cache
    return in.get(room.alternateRoom) && in.get(room.flags);
}

bool readAnimation(BlockReader& in, Animation& a) {
    return in.get(a.frameOffset) && in.get(a.frameRate) && in.get(a.frameSize) && in.get(a.state) &&
           in.get(a.speed) && in.get(a.acceleration) && in.get(a.firstFrame) && in.get(a.lastFrame) &&
           in.get(a.nextAnimation) && in.get(a.nextFrame) && in.get(a.stateChangeCount) &&
           in.get(a.firstStateChange) && in.get(a.commandCount) && in.get(a.firstCommand);
}

bool readStateChange(BlockReader& in, StateChange& s) {
    return in.get(s.state) && in.get(s.rangeCount) && in.get(s.firstRange);
}

bool readAnimRange(BlockReader& in, AnimRange& r) {
    return in.get(r.low) && in.get(r.high) && in.get(r.nextAnimation) && in.get(r.nextFrame);
}

bool readModel(BlockReader& in, Model& m) {
    return in.get(m.id) && in.get(m.meshCount) && in.get(m.firstMesh) && in.get(m.meshTree) &&
           in.get(m.frameOffset) && in.get(m.animation);
}

bool readStaticMesh(BlockReader& in, StaticMesh& s) {
    if (!in.get(s.id) || !in.get(s.mesh)) return false;
    for (auto& v : s.visibilityBox)
        if (!in.get(v)) return false;
    for (auto& v : s.collisionBox)
        if (!in.get(v)) return false;
    return in.get(s.flags);
}

bool readObjectTexture(BlockReader& in, ObjectTexture& t) {
    if (!in.get(t.attribute) || !in.get(t.tile)) return false;
    for (auto& c : t.corners)
        if (!in.get(c.u) || !in.get(c.v)) return false;
    return true;
}

bool readSpriteTexture(BlockReader& in, SpriteTexture& t) {
    return in.get(t.tile) && in.get(t.u) && in.get(t.v) && in.get(t.width) && in.get(t.height) &&
           in.get(t.left) && in.get(t.top) && in.get(t.right) && in.get(t.bottom);
}

bool readSpriteSequence(BlockReader& in, SpriteSequence& s) {
    if (!in.get(s.id) || !in.get(s.length) || !in.get(s.firstTexture)) return false;
    // A stored -5 becomes 5. A positive stored value comes out negative, and -32768 stays as it
    // is, having no positive 16-bit counterpart.
    s.length = static_cast<int16_t>(-s.length);
    return true;
}

bool readCameraSpot(BlockReader& in, CameraSpot& c) {
    return in.get(c.x) && in.get(c.y) && in.get(c.z) && in.get(c.room) && in.get(c.flags);
}

bool readSoundInfo(BlockReader& in, SoundInfo& s) {
    return in.get(s.firstSample) && in.get(s.volume) && in.get(s.chance) && in.get(s.flags);
}

bool readFileItem(BlockReader& in, Item& i) {
    return in.get(i.type) && in.get(i.room) && in.get(i.x) && in.get(i.y) && in.get(i.z) && in.get(i.angle) &&
           in.get(i.intensity) && in.get(i.flags);
}

bool readOpaque(BlockReader& in, OpaqueRecords& out, uint32_t count, uint32_t recordSize) {
    out.count = count;
    // Must come before the 32-bit product below: 0x10000000 records of 16 bytes would wrap to 0
    // and pass for an empty block.
    if (!in.fits(count, recordSize)) return false;
    return in.array(out.bytes, count * recordSize);
}

bool readItems(BlockReader& in, LevelData& level, int64_t& at) {
    if (!in.get(level.itemCount)) return false;
    at = in.position();
    if (!in.fits(level.itemCount, 22)) return false;
    level.itemCapacity = level.itemCount + SpareItemSlots;
    level.items.reserve(level.itemCapacity);
    for (uint32_t i = 0; i < level.itemCount; ++i) {
        Item item;
        if (!readFileItem(in, item)) return false;
        item.modelIndex = static_cast<int16_t>(modelIndexForType(level, item.type));
        level.items.push_back(item);
    }
    level.items.resize(level.itemCapacity);  // the spare slots, free
    return true;
}

bool readBlocks(BlockReader& in, LevelData& level, FileOffsets& at) {
    if (!in.get(level.version)) return false;

    in.block = "tiles";
    if (!in.get(level.tileCount) || !in.fits(level.tileCount, TileSize) ||
        !in.array(level.tiles, level.tileCount * TileSize) || !in.get(level.unused3))
        return false;

    in.block = "rooms";
    uint16_t roomCount = 0;
    if (!in.get(roomCount)) return false;
    level.rooms.reserve(roomCount);
    at.rooms.reserve(roomCount);
    for (uint16_t i = 0; i < roomCount; ++i)
        if (!readRoom(in, level.rooms.emplace_back(), at.rooms.emplace_back())) return false;

    in.block = "floorData";
    if (!readWords(in, level.floorData, at.floorData)) return false;
    in.block = "meshData";
    if (!readWords(in, level.meshData, at.meshData)) return false;
    in.block = "meshOffsets";
    if (!readWords(in, level.meshOffsets, at.meshOffsets)) return false;
    in.block = "animations";
    if (!readRecords(in, level.animations, 32, readAnimation, at.animations)) return false;
    in.block = "stateChanges";
    if (!readRecords(in, level.stateChanges, 6, readStateChange, at.stateChanges)) return false;
    in.block = "animRanges";
    if (!readRecords(in, level.animRanges, 8, readAnimRange, at.animRanges)) return false;
    in.block = "animCommands";
    if (!readWords(in, level.animCommands, at.animCommands)) return false;
    in.block = "meshTree";
    if (!readWords(in, level.meshTree, at.meshTree)) return false;
    in.block = "frameData";
    if (!readWords(in, level.frameData, at.frameData)) return false;
    in.block = "models";
    if (!readRecords(in, level.models, 18, readModel, at.models)) return false;
    in.block = "staticMeshes";
    if (!readRecords(in, level.staticMeshes, 32, readStaticMesh, at.staticMeshes)) return false;
    in.block = "objectTextures";
    if (!readRecords(in, level.objectTextures, 20, readObjectTexture, at.objectTextures)) return false;
    in.block = "spriteTextures";
    if (!readRecords(in, level.spriteTextures, 16, readSpriteTexture, at.spriteTextures)) return false;
    in.block = "spriteSequences";
    if (!readRecords(in, level.spriteSequences, 8, readSpriteSequence, at.spriteSequences)) return false;

    in.block = "palette";
    if (!in.bytes(level.palette.data(), 768)) return false;

    in.block = "cameraSpots";
    if (!readRecords(in, level.cameraSpots, 16, readCameraSpot, at.cameraSpots)) return false;

    uint32_t count = 0;
    in.block = "soundSources";
    if (!in.get(count) || !readOpaque(in, level.soundSources, count, 16)) return false;
    in.block = "boxes";
    if (!in.get(count) || !readOpaque(in, level.boxes, count, 20)) return false;
    in.block = "overlaps";
    int64_t unused = 0;
    if (!readWords(in, level.overlaps, unused)) return false;
    in.block = "zones";
    if (!in.fits(level.boxes.count, 12) || !in.array(level.zones, level.boxes.count * 12)) return false;

    in.block = "animTextureData";
    if (!readWords(in, level.animTextureData, at.animTextureData)) return false;

    in.block = "items";
    if (!readItems(in, level, at.items)) return false;

    in.block = "fixedBlock";
    if (!in.skip(8192)) return false;

    uint16_t shortCount = 0;
    in.block = "cinematicFrames";
    if (!in.get(shortCount) || !readOpaque(in, level.cinematicFrames, shortCount, 16)) return false;
    in.block = "demoData";
    if (!in.get(shortCount) || !in.array(level.demoData, shortCount)) return false;

    in.block = "soundMap";
    at.soundMap = in.position();
    if (!in.bytes(level.soundMap.data(), 512)) return false;
    in.block = "soundInfos";
    if (!readRecords(in, level.soundInfos, 8, readSoundInfo, at.soundInfos)) return false;
    in.block = "sampleData";
    if (!readWords(in, level.sampleData, at.sampleData)) return false;
    in.block = "sampleOffsets";
    if (!readWords(in, level.sampleOffsets, at.sampleOffsets)) return false;
    in.block = "goal";
    if (!readGoal(in, level, at.goal)) return false;

    for (auto& p : level.palette) {
        p.red = static_cast<uint8_t>(p.red << 2);
        p.green = static_cast<uint8_t>(p.green << 2);
        p.blue = static_cast<uint8_t>(p.blue << 2);
    }
    level.triggerFlags.fill(0);
    return true;
}

}  // namespace

std::string formatLevelError(const char* fileName, const LevelError& e) {
    // After the program's name, a message reads like "a.dat: rooms: the file ends inside this
    // block (byte 120)".
    return "Kestrune: " + std::string(fileName) + ": " + e.block + ": " + e.detail + " (byte " +
           std::to_string(e.byte) + ")";
}

bool loadLevel(LevelData& level, Reader& reader, LevelError& error) {
    level = LevelData{};
    error = LevelError{};

    if (reader.remaining() < 0) {
        error = {"version", "the file cannot be read", reader.position};
        return false;
    }
    // The level's arrays take about as many bytes as the file, and every one
    // is written as soon as it is made.
    prepareHeap(static_cast<size_t>(reader.remaining()) * 17 / 16);
    FileOffsets offsets;
    BlockReader in(reader, error);
    if (!readBlocks(in, level, offsets)) return false;
    if (!reader.file) reader.position = static_cast<int32_t>(in.position());
    return validateLevel(level, offsets, error);
}

// Assigning a fresh object releases the vectors' memory. Actors are not deleted, since Item::actor
// is a plain pointer owned by the World.
void freeLevel(LevelData& level) { level = LevelData{}; }

int32_t modelIndexForType(const LevelData& level, int32_t type) {
    uint16_t t = static_cast<uint16_t>(type);
    for (size_t i = 0; i < level.models.size(); ++i)
        if (static_cast<uint16_t>(level.models[i].id) == t) return static_cast<int32_t>(i) + 1;
    for (size_t i = 0; i < level.spriteSequences.size(); ++i)
        if (static_cast<uint16_t>(level.spriteSequences[i].id) == t) return ~static_cast<int32_t>(i);
    return 0;
}
