#include "sound/vorbis_headers.h"

#include <cstddef>
#include <vector>

namespace {

constexpr int32_t PageHeaderSize = 27;

// Collects the bytes of the first `wanted` packets, following the pages in
// file order as the library does; false when the pages end first.
bool collectPackets(const uint8_t* data, int32_t size, int32_t wanted,
                    std::vector<std::vector<uint8_t>>& packets) {
    packets.assign(1, {});
    int64_t at = 0;
    while (at + PageHeaderSize <= size) {
        const uint8_t* page = data + at;
        if (page[0] != 'O' || page[1] != 'g' || page[2] != 'g' || page[3] != 'S') return false;
        int32_t segments = page[26];
        if (at + PageHeaderSize + segments > size) return false;
        int64_t body = at + PageHeaderSize + segments;
        for (int32_t s = 0; s < segments; ++s) {
            int32_t length = page[PageHeaderSize + s];
            if (body + length > size) return false;
            auto& packet = packets.back();
            packet.insert(packet.end(), data + body, data + body + length);
            body += length;
            if (length < 255) {
                if (static_cast<int32_t>(packets.size()) == wanted) return true;
                packets.emplace_back();
            }
        }
        at = body;
    }
    return false;
}

struct PacketReader {
    const std::vector<uint8_t>& bytes;
    size_t at = 0;

    bool u32(uint32_t& v) {
        if (bytes.size() - at < 4) return false;
        v = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
        at += 4;
        return true;
    }
    bool skip(uint32_t n) {
        if (bytes.size() - at < n) return false;
        at += n;
        return true;
    }
};

}  // namespace

bool vorbisCommentsFit(const uint8_t* data, int32_t size, int32_t arenaSize) {
    std::vector<std::vector<uint8_t>> packets;
    if (!data || size <= 0 || !collectPackets(data, size, 2, packets)) return false;
    PacketReader r{packets[1]};
    // Packet type and "vorbis" are checked by the library itself.
    if (!r.skip(7)) return false;
    const uint32_t limit = static_cast<uint32_t>(arenaSize);
    uint32_t vendor = 0, count = 0;
    if (!r.u32(vendor) || vendor > limit || !r.skip(vendor)) return false;
    if (!r.u32(count) || count > limit / 8) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        if (!r.u32(length) || length > limit || !r.skip(length)) return false;
    }
    return true;
}
