/*
 * Folds bytes one by one into a running checksum, the CRC through a table built on first use,
 * FNV-1a by xor and multiply.
 */
#include "core/checksum.h"

#include <array>

namespace {

std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

}  // namespace

uint32_t crc32(const uint8_t* bytes, size_t n, uint32_t start) {
    static const std::array<uint32_t, 256> table = makeCrcTable();
    // Undoes the closing inversion of the piece before, so running over pieces gives the same
    // result as one run.
    uint32_t c = ~start;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return ~c;
}

uint64_t fnv1a64(const uint8_t* bytes, size_t n, uint64_t start) {
    uint64_t h = start;
    for (size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 0x100000001B3ull;
    return h;
}
