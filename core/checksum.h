// Checksums over bytes: CRC-32 to tell a damaged file from a whole one, and
// FNV-1a to tell one file's contents from another's.
#pragma once
#include <cstddef>
#include <cstdint>

// The CRC-32 of zip and PNG (reflected, polynomial 0xEDB88320). To run it over
// pieces, pass the result of one piece as the start of the next.
uint32_t crc32(const uint8_t* bytes, size_t n, uint32_t start = 0);

// 64-bit FNV-1a.
uint64_t fnv1a64(const uint8_t* bytes, size_t n, uint64_t start = 0xCBF29CE484222325ull);
