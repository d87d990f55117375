// The pages of an Ogg file in memory, walked without trusting their sizes:
// where its chained streams begin and end, and the bytes of a stream's first
// packets.
#pragma once
#include <cstdint>
#include <vector>

struct OggLink {
    int32_t offset = 0;        // first byte of the stream's first page
    int32_t size = 0;          // bytes up to the next stream, or the end of the file
    int64_t lastGranule = -1;  // granule position of its last page that has one: its length
};

// A stream begins at a page marked as a beginning of stream that follows a
// page which is not; bytes that are not pages (damage, a cut) stay with the
// stream before them. A file that does not start with a page gives one link
// over all of it, so the library reports what is wrong.
std::vector<OggLink> findChainedStreams(const uint8_t* data, int32_t size);

// The bytes of the first `wanted` packets, following the pages in file order
// as the library does; false when the pages end or break off first.
bool collectPackets(const uint8_t* data, int32_t size, int32_t wanted,
                    std::vector<std::vector<uint8_t>>& packets);
