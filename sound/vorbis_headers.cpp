/*
 * Pulls whole packets out of the Ogg pages and reads just enough of them to size or name a stream.
 * One path walks the length fields of the second packet and adds up what storing its strings
 * costs; the other matches the start of the first packet against a table of signatures. Failure
 * comes back as a plain value, -1 or null, and no state is kept between calls.
 */
#include "sound/vorbis_headers.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "sound/ogg_pages.h"

namespace {

struct PacketReader {
    const std::vector<uint8_t>& bytes;
    size_t at = 0;

    size_t left() const { return bytes.size() - at; }
    bool u32(uint32_t& v) {
        if (left() < 4) return false;
        // The bytes are least significant first. The top one is widened to unsigned before its
        // shift, as 0x80 << 24 does not fit a signed int.
        v = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
        at += 4;
        return true;
    }
    bool skip(uint32_t n) {
        if (left() < n) return false;
        at += n;
        return true;
    }
};

// The library's setup allocations are rounded up to 8 bytes.
int64_t allocation(uint64_t bytes) { return static_cast<int64_t>((bytes + 7) & ~uint64_t{7}); }

// The FLAC literal is split because the hex escape would otherwise take the F as another digit.
// The 8 bytes of "fishead" include its closing zero.
const struct {
    const char* magic;
    size_t length;
    const char* name;
} Codecs[] = {
    {"\x01vorbis", 7, "Vorbis"},
    {"OpusHead", 8, "Opus"},
    {"\x7F"
     "FLAC",
     5, "FLAC"},
    {"Speex   ", 8, "Speex"},
    {"\x80theora", 7, "Theora"},
    {"fishead", 8, "an Ogg skeleton"},
};

}  // namespace

int64_t vorbisCommentMemory(const uint8_t* data, int32_t size) {
    std::vector<std::vector<uint8_t>> packets;
    if (!data || size <= 0 || !collectPackets(data, size, 2, packets)) return -1;
    PacketReader r{packets[1]};
    // Packet type and "vorbis" are checked by the library itself.
    uint32_t vendor = 0, count = 0;
    if (!r.skip(7) || !r.u32(vendor) || !r.skip(vendor) || !r.u32(count)) return -1;
    // Every comment holds at least its 4-byte length.
    if (count > r.left() / 4) return -1;
    // Each string gets one byte more for a terminator: a vendor of 8 bytes counts as 9 and rounds
    // up to 16.
    int64_t memory = allocation(uint64_t{vendor} + 1) + allocation(uint64_t{count} * sizeof(char*));
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        if (!r.u32(length) || !r.skip(length)) return -1;
        memory += allocation(uint64_t{length} + 1);
    }
    return memory;
}

const char* oggCodecName(const uint8_t* data, int32_t size) {
    std::vector<std::vector<uint8_t>> packets;
    if (!data || size <= 0 || !collectPackets(data, size, 1, packets)) return nullptr;
    const std::vector<uint8_t>& first = packets[0];
    for (const auto& c : Codecs)
        if (first.size() >= c.length && std::memcmp(first.data(), c.magic, c.length) == 0) return c.name;
    return nullptr;
}
