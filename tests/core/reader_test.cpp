/*
 * Checks the bounds of the byte reader over a memory block and over a file. Reads move a position
 * counted from the reader's own start, and a read that does not fit returns false and sets the
 * failed flag. Array reads go through the same reader, with the byte size worked out from the
 * count and the element size.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "core/reader.h"

namespace {

TEST(MemoryReader, ReadsFromItsOwnStartAndNeverPastTheEnd) {
    uint8_t block[16];
    for (int i = 0; i < 16; ++i) block[i] = static_cast<uint8_t>(i);
    Reader r = memoryReader(block + 8, 4);  // the middle of a larger block
    EXPECT_EQ(r.position, 0);
    uint16_t w = 0;
    ASSERT_TRUE(r.readValue(w));
    EXPECT_EQ(w, 0x0908);
    uint32_t too = 0xDEADBEEF;
    EXPECT_FALSE(r.readValue(too));  // only 2 bytes are left
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(too, 0u);  // nothing of the neighbour was read
    EXPECT_EQ(r.position, 2);
    // From position 2, skipping 3 would land at 5, past the size of 4, and skipping -3 would land
    // at -1, before the start.
    EXPECT_FALSE(r.skip(3));
    EXPECT_FALSE(r.skip(-3));
}

TEST(ReadArray, CountZeroOverflowAndShortSource) {
    uint8_t block[8] = {1, 0, 2, 0, 3, 0, 4, 0};
    Reader r = memoryReader(block, 8);
    std::vector<uint16_t> words{7};
    // A count of zero succeeds, empties the vector of its old 7 and leaves the position alone.
    EXPECT_TRUE(readArray(r, words, 0));
    EXPECT_TRUE(words.empty());
    EXPECT_EQ(r.position, 0);

    EXPECT_TRUE(readArray(r, words, 4));
    EXPECT_EQ(words, (std::vector<uint16_t>{1, 2, 3, 4}));

    Reader big = memoryReader(block, 8);
    // Cut to 32 bits the byte size would be 0, which would pass for an empty read, so the check
    // must come before the multiplication can wrap.
    EXPECT_FALSE(readArray(big, words, 0x80000000u));  // 2^31 words overflow 32 bits
    EXPECT_TRUE(big.failed);
    EXPECT_EQ(big.position, 0);

    Reader shortSource = memoryReader(block, 8);
    std::vector<uint32_t> longs;
    EXPECT_FALSE(readArray(shortSource, longs, 3));  // 12 bytes wanted, 8 there
}

TEST(FileReader, MeasuresSkipsAndStopsAtTheEnd) {
    const char* name = "reader_test.bin";
    std::FILE* f = std::fopen(name, "wb");
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> bytes(10000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);

    Reader r;
    ASSERT_TRUE(openReader(r, name));
    EXPECT_EQ(r.size, 10000);
    ASSERT_TRUE(r.skip(8192));
    EXPECT_EQ(r.position, 8192);
    uint8_t b = 0;
    ASSERT_TRUE(r.readValue(b));
    EXPECT_EQ(b, static_cast<uint8_t>(8192 * 7));
    std::vector<uint8_t> rest;
    EXPECT_FALSE(readArray(r, rest, 2000));  // 1807 bytes are left
    EXPECT_TRUE(r.failed);
    closeReader(r);
    std::remove(name);

    Reader missing;
    EXPECT_FALSE(openReader(missing, "no-such-file.bin"));
}

}  // namespace
