/*
 * Pins down the edge cases of the low-level memory, byte and text helpers: zero sizes, null,
 * overlapping ranges, oversized fill values and short buffers.
 */
#include <gtest/gtest.h>

#include "core/bytes.h"
#include "core/format.h"
#include "core/memory.h"

namespace {

TEST(Memory, ZeroSizedBlocksAreDistinctAndNullIsIgnored) {
    void* a = allocate(0);
    void* b = allocate(0);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    release(a);
    release(b);
    release(nullptr);
}

TEST(Bytes, MoveHandlesOverlapUpward) {
    uint8_t buf[5] = {1, 2, 3, 4, 5};
    moveBytes(buf + 1, buf, 4);
    uint8_t want[5] = {1, 1, 2, 3, 4};
    EXPECT_EQ(0, memcmp(buf, want, 5));
    // Only the low byte of the value is used: 0x1FF fills with 0xFF.
    fillBytes(buf, 0x1FF, 5);
    for (uint8_t b : buf) EXPECT_EQ(b, 0xFF);
    uint8_t copy[5];
    EXPECT_EQ(copyBytes(copy, buf, 5), copy);
}

TEST(Format, ShaderDefinesAndBufferBound) {
    char text[256];
    int n = formatText(text, sizeof text, "#define MAX_RANGES %d\n#define MAX_OFFSETS %d\n", 1, 1);
    EXPECT_STREQ(text, "#define MAX_RANGES 1\n#define MAX_OFFSETS 1\n");
    EXPECT_EQ(n, 43);
    char small[8];
    // The result counts what was stored, 7 characters before the terminator, not the 11 of the
    // full text.
    EXPECT_EQ(formatText(small, sizeof small, "%s", "a long text"), 7);
    EXPECT_STREQ(small, "a long ");
}

}  // namespace
