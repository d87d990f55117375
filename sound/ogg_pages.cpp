/*
 * Walks Ogg pages in a memory buffer, checking each page's length against the buffer before its
 * body is used. Both searches step from page to page with pageAt, adding page.size each time, and
 * stop at the first place without a whole page. One splits a file into chained streams by the page
 * flags, the other joins segments into packets.
 */
#include "sound/ogg_pages.h"

#include <cstring>

namespace {

constexpr int32_t PageHeaderSize = 27;
constexpr uint8_t PageBeginsStream = 0x02;

struct Page {
    int32_t offset = 0;
    int32_t size = 0;  // header, segment table and body
    uint8_t flags = 0;
    int64_t granule = -1;
    int32_t segments = 0;
};

// The whole page at `at`, or false when there is none or it is cut short.
bool pageAt(const uint8_t* data, int32_t size, int64_t at, Page& page) {
    if (at < 0 || at + PageHeaderSize > size || std::memcmp(data + at, "OggS", 4) != 0) return false;
    const uint8_t* p = data + at;
    int64_t length = PageHeaderSize + p[26];
    // The segment table must lie inside the buffer before the loop adds it up. Two segments of 255
    // and 10 bytes give 27 + 2 + 265 = 294.
    if (at + length > size) return false;
    for (int32_t s = 0; s < p[26]; ++s) length += p[PageHeaderSize + s];
    if (at + length > size) return false;
    page.offset = static_cast<int32_t>(at);
    page.size = static_cast<int32_t>(length);
    page.flags = p[5];
    uint64_t granule = 0;
    // The granule is stored lowest byte first, so the loop starts from the last byte.
    for (int k = 7; k >= 0; --k) granule = granule << 8 | p[6 + k];
    page.granule = static_cast<int64_t>(granule);
    page.segments = p[26];
    return true;
}

}  // namespace

std::vector<OggLink> findChainedStreams(const uint8_t* data, int32_t size) {
    std::vector<OggLink> links;
    if (!data || size <= 0) return links;
    links.push_back({0, size, -1});
    // Starts true so that the first page does not open a second link at offset 0.
    bool previousBegan = true;
    Page page;
    for (int64_t at = 0; pageAt(data, size, at, page); at += page.size) {
        bool begins = (page.flags & PageBeginsStream) != 0;
        if (begins && !previousBegan) {
            // The earlier link was given everything up to the end of the file and is now cut back
            // to where the new one starts.
            links.back().size = page.offset - links.back().offset;
            links.push_back({page.offset, size - page.offset, -1});
        }
        // -1 marks a page on which no packet ends.
        if (page.granule >= 0) links.back().lastGranule = page.granule;
        previousBegan = begins;
    }
    return links;
}

bool collectPackets(const uint8_t* data, int32_t size, int32_t wanted,
                    std::vector<std::vector<uint8_t>>& packets) {
    // The last entry is the packet still being filled, and it carries over from one page to the
    // next.
    packets.assign(1, {});
    Page page;
    for (int64_t at = 0; pageAt(data, size, at, page); at += page.size) {
        const uint8_t* table = data + at + PageHeaderSize;
        const uint8_t* body = table + page.segments;
        for (int32_t s = 0; s < page.segments; ++s) {
            int32_t length = table[s];
            auto& packet = packets.back();
            packet.insert(packet.end(), body, body + length);
            body += length;
            // A length of 255 means the packet goes on: 255, 255, 10 make one packet of 520 bytes,
            // and one of exactly 255 ends with a zero segment.
            if (length < 255) {
                if (static_cast<int32_t>(packets.size()) == wanted) return true;
                packets.emplace_back();
            }
        }
    }
    // The last entry may be empty or incomplete here.
    return false;
}
