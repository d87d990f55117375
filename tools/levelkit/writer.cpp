/*
 * Turns a LevelData into the bytes of a level file and saves them. writeLevel passes one
 * ByteWriter through the block functions, and each put appends to it, so the order of the calls is
 * the file layout. Records go out member by member, which keeps struct padding out of the file.
 * Most lists are preceded by their count, while a few take their length from an earlier field or
 * have none written. The whole file is built in memory before saveLevel opens the target.
 */
#include "tools/levelkit/writer.h"

#include <cstdio>
#include <cstring>

namespace {

// An append-only buffer. A field takes as many bytes as the type handed to put, so changing a
// member's type in the level data, or dropping a cast at a call, shifts all that follows it in the
// file.
class ByteWriter {
public:
    std::vector<uint8_t> out;

    template <typename T>
    void put(T value) {
        // Copies the value as it lies in memory, in the host's byte order. T has to be a plain
        // scalar, since a struct would bring its padding along.
        uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        out.insert(out.end(), bytes, bytes + sizeof(T));
    }

    template <typename T>
    void putArray(const std::vector<T>& values) {
        for (const T& v : values) put(v);
    }

    void putBytes(const uint8_t* data, size_t n) { out.insert(out.end(), data, data + n); }
    void putZeros(size_t n) { out.insert(out.end(), n, 0); }

    // Raw bytes padded with zeros (or cut) to exactly n.
    void putExactly(const std::vector<uint8_t>& bytes, size_t n) {
        // Capping at n keeps n - have from wrapping below zero. Ten bytes for n = 16 give those
        // ten and six zeros; twenty are cut to sixteen.
        size_t have = bytes.size() < n ? bytes.size() : n;
        putBytes(bytes.data(), have);
        putZeros(n - have);
    }
};

void putPortalVertex(ByteWriter& w, const PortalVertex& v) {
    w.put(v.x);
    w.put(v.y);
    w.put(v.z);
}

void putRoom(ByteWriter& w, const Room& room) {
    w.put(room.info.x);
    w.put(room.info.z);
    w.put(room.info.yBottom);
    w.put(room.info.yTop);
    // The length stands ahead of the geometry, so it is computed rather than counted while
    // writing. A larger dataSize is kept, which preserves the block length of a room that had
    // spare words at its end; a smaller one is raised to what the arrays need.
    uint32_t needed = roomGeometryWords(room);
    uint32_t words = room.dataSize > needed ? room.dataSize : needed;
    w.put(words);
    size_t start = w.out.size();
    w.put(static_cast<int16_t>(room.vertices.size()));
    for (const auto& v : room.vertices) {
        w.put(v.x);
        w.put(v.y);
        w.put(v.z);
        w.put(v.lighting);
    }
    w.put(static_cast<int16_t>(room.quads.size()));
    for (const auto& q : room.quads) {
        for (uint16_t i : q.vertices) w.put(i);
        w.put(q.texture);
    }
    w.put(static_cast<int16_t>(room.triangles.size()));
    for (const auto& t : room.triangles) {
        for (uint16_t i : t.vertices) w.put(i);
        w.put(t.texture);
    }
    w.put(static_cast<int16_t>(room.sprites.size()));
    for (const auto& s : room.sprites) {
        w.put(s.vertex);
        w.put(s.texture);
    }
    // Fills the block up to the length declared above. The subtraction is unsigned, so it relies
    // on roomGeometryWords agreeing with the bytes the four loops just wrote.
    w.putZeros(start + 2 * static_cast<size_t>(words) - w.out.size());

    w.put(static_cast<uint16_t>(room.portals.size()));
    for (const auto& p : room.portals) {
        w.put(p.adjoiningRoom);
        putPortalVertex(w, p.normal);
        for (const auto& v : p.vertices) putPortalVertex(w, v);
    }
    w.put(room.zSectors);
    w.put(room.xSectors);
    // No count of sectors is written: the two dimensions just above imply it, so the array has to
    // hold zSectors * xSectors entries.
    for (const auto& s : room.sectors) {
        w.put(s.floorIndex);
        w.put(s.boxIndex);
        w.put(s.roomBelow);
        w.put(s.floor);
        w.put(s.roomAbove);
        w.put(s.ceiling);
    }
    w.put(room.ambient);
    w.put(static_cast<uint16_t>(room.lights.size()));
    for (const auto& l : room.lights) {
        w.put(l.x);
        w.put(l.y);
        w.put(l.z);
        w.put(l.intensity);
        w.put(l.range);
    }
    w.put(static_cast<uint16_t>(room.statics.size()));
    for (const auto& s : room.statics) {
        w.put(s.x);
        w.put(s.y);
        w.put(s.z);
        w.put(s.rotation);
        w.put(s.intensity);
        w.put(s.meshId);
    }
    w.put(room.alternateRoom);
    w.put(room.flags);
}

template <typename T>
void putCountedWords(ByteWriter& w, const std::vector<T>& values) {
    // The count is in elements, not bytes: three 16-bit values write a 3 and then six bytes.
    w.put(static_cast<uint32_t>(values.size()));
    w.putArray(values);
}

void putAnimation(ByteWriter& w, const Animation& a) {
    w.put(a.frameOffset);
    w.put(a.frameRate);
    w.put(a.frameSize);
    w.put(a.state);
    w.put(a.speed);
    w.put(a.acceleration);
    w.put(a.firstFrame);
    w.put(a.lastFrame);
    w.put(a.nextAnimation);
    w.put(a.nextFrame);
    w.put(a.stateChangeCount);
    w.put(a.firstStateChange);
    w.put(a.commandCount);
    w.put(a.firstCommand);
}

// Leaves the count to the caller, because its width differs: 32 bits for sound sources and boxes,
// 16 for cinematic frames. Missing bytes become zeros, so a count with no bytes still yields
// records of the full size.
void putOpaque(ByteWriter& w, const OpaqueRecords& r, size_t recordSize) {
    w.putExactly(r.bytes, r.count * recordSize);
}

void putModelBlocks(ByteWriter& w, const LevelData& l) {
    putCountedWords(w, l.floorData);
    putCountedWords(w, l.meshData);
    putCountedWords(w, l.meshOffsets);
    w.put(static_cast<uint32_t>(l.animations.size()));
    for (const auto& a : l.animations) putAnimation(w, a);
    w.put(static_cast<uint32_t>(l.stateChanges.size()));
    for (const auto& s : l.stateChanges) {
        w.put(s.state);
        w.put(s.rangeCount);
        w.put(s.firstRange);
    }
    w.put(static_cast<uint32_t>(l.animRanges.size()));
    for (const auto& r : l.animRanges) {
        w.put(r.low);
        w.put(r.high);
        w.put(r.nextAnimation);
        w.put(r.nextFrame);
    }
    putCountedWords(w, l.animCommands);
    putCountedWords(w, l.meshTree);
    putCountedWords(w, l.frameData);
    w.put(static_cast<uint32_t>(l.models.size()));
    for (const auto& m : l.models) {
        w.put(m.id);
        w.put(m.meshCount);
        w.put(m.firstMesh);
        w.put(m.meshTree);
        w.put(m.frameOffset);
        w.put(m.animation);
    }
    w.put(static_cast<uint32_t>(l.staticMeshes.size()));
    for (const auto& s : l.staticMeshes) {
        w.put(s.id);
        w.put(s.mesh);
        for (int16_t v : s.visibilityBox) w.put(v);
        for (int16_t v : s.collisionBox) w.put(v);
        w.put(s.flags);
    }
}

void putTextureBlocks(ByteWriter& w, const LevelData& l) {
    w.put(static_cast<uint32_t>(l.objectTextures.size()));
    for (const auto& t : l.objectTextures) {
        w.put(t.attribute);
        w.put(t.tile);
        for (const auto& c : t.corners) {
            w.put(c.u);
            w.put(c.v);
        }
    }
    w.put(static_cast<uint32_t>(l.spriteTextures.size()));
    for (const auto& t : l.spriteTextures) {
        w.put(t.tile);
        w.put(t.u);
        w.put(t.v);
        w.put(t.width);
        w.put(t.height);
        w.put(t.left);
        w.put(t.top);
        w.put(t.right);
        w.put(t.bottom);
    }
    w.put(static_cast<uint32_t>(l.spriteSequences.size()));
    for (const auto& s : l.spriteSequences) {
        w.put(s.id);
        // The file holds the length negated: a sequence of 5 sprites is stored as -5.
        w.put(static_cast<int16_t>(-s.length));
        w.put(s.firstTexture);
    }
    // Drops the two low bits, so that 252 is stored as 63. No count goes before the entries.
    for (const auto& p : l.palette) {
        w.put(static_cast<uint8_t>(p.red >> 2));
        w.put(static_cast<uint8_t>(p.green >> 2));
        w.put(static_cast<uint8_t>(p.blue >> 2));
    }
}

void putPlacementBlocks(ByteWriter& w, const LevelData& l) {
    w.put(static_cast<uint32_t>(l.cameraSpots.size()));
    for (const auto& c : l.cameraSpots) {
        w.put(c.x);
        w.put(c.y);
        w.put(c.z);
        w.put(c.room);
        w.put(c.flags);
    }
    w.put(l.soundSources.count);
    putOpaque(w, l.soundSources, 16);
    w.put(l.boxes.count);
    putOpaque(w, l.boxes, 20);
    putCountedWords(w, l.overlaps);
    // The zones have no count of their own; their size follows from the boxes, 12 bytes for each.
    w.putExactly(l.zones, l.boxes.count * 12);
    putCountedWords(w, l.animTextureData);
    w.put(l.itemCount);
    // Entries of items beyond itemCount are not saved. The count above is written as it stands, so
    // items must hold at least that many for count and records to agree.
    for (uint32_t i = 0; i < l.itemCount && i < l.items.size(); ++i) {
        const Item& it = l.items[i];
        w.put(it.type);
        w.put(it.room);
        w.put(it.x);
        w.put(it.y);
        w.put(it.z);
        w.put(it.angle);
        w.put(it.intensity);
        w.put(it.flags);
    }
    w.putZeros(8192);
}

void putSoundBlocks(ByteWriter& w, const LevelData& l) {
    w.put(static_cast<uint16_t>(l.cinematicFrames.count));
    putOpaque(w, l.cinematicFrames, 16);
    w.put(static_cast<uint16_t>(l.demoData.size()));
    w.putArray(l.demoData);
    for (int16_t e : l.soundMap) w.put(e);
    w.put(static_cast<uint32_t>(l.soundInfos.size()));
    for (const auto& s : l.soundInfos) {
        w.put(s.firstSample);
        w.put(s.volume);
        w.put(s.chance);
        w.put(s.flags);
    }
    putCountedWords(w, l.sampleData);
    putCountedWords(w, l.sampleOffsets);
    // This record is optional: with a negative goalItem the file ends after the sample offsets.
    // Standing last, it moves no other block.
    if (l.goalItem >= 0) {
        for (char c : GoalRecordTag) w.put(static_cast<uint8_t>(c));
        w.put(static_cast<uint16_t>(l.goalItem));
    }
}

}  // namespace

uint32_t roomGeometryWords(const Room& room) {
    // The leading 8 bytes are the four 16-bit counts; the factors are the record sizes putRoom
    // writes and must change with it. Four vertices and one quad make 8 + 32 + 10 = 50 bytes, or
    // 25 words. Each term is even, so halving loses nothing.
    size_t bytes = 8 + 8 * room.vertices.size() + 10 * room.quads.size() + 8 * room.triangles.size() +
                   4 * room.sprites.size();
    return static_cast<uint32_t>(bytes / 2);
}

std::vector<uint8_t> writeLevel(const LevelData& l) {
    ByteWriter w;
    w.put(l.version);
    w.put(l.tileCount);
    // tileCount decides the size: a short pixel array is filled with index 0 and a long one is
    // cut.
    w.putExactly(l.tiles, static_cast<size_t>(l.tileCount) * TileSize);
    w.put(l.unused3);
    w.put(static_cast<uint16_t>(l.rooms.size()));
    for (const auto& r : l.rooms) putRoom(w, r);
    putModelBlocks(w, l);
    putTextureBlocks(w, l);
    putPlacementBlocks(w, l);
    putSoundBlocks(w, l);
    // out is a member of w, not a local of its own, so without the move it would be copied.
    return std::move(w.out);
}

bool saveLevel(const LevelData& level, const std::string& path) {
    std::vector<uint8_t> bytes = writeLevel(level);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing comes first in the test so that the file is closed after a short write too. fclose
    // also flushes what is still buffered, so a full disk may show up only here. A failed save can
    // leave a partial file behind.
    return std::fclose(f) == 0 && ok;
}
