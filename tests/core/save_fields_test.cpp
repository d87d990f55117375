// The one writer and reader of saved state: one list of fields serves both
// ways, the bytes are little-endian whatever the host, and a reader never
// trusts what it reads beyond the limits it is given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/checksum.h"
#include "core/save_fields.h"

namespace {

// The fixed underlying type sets the saved width: two bytes, with Blue written as 03 02.
enum Colour : uint16_t { Red = 1, Blue = 0x0203 };

// One field of each kind that Fields handles. Nothing but the values is written, with no names or
// tags between them, so the order of the calls in persist is the format: moving a line there
// changes what older bytes mean.
struct Sample {
    int8_t small = -2;
    uint16_t word = 0x1234;
    int32_t negative = -5;
    int64_t wide = 0x0102030405060708;
    float real = 1.5f;
    bool flag = true;
    Colour colour = Blue;
    vec3 point{1, -2, 3};
    int32_t list[2] = {7, 8};
    std::string name = "hall";

    // Serves both directions: a Fields built on a vector appends to it, and one built on a pointer
    // and a size fills the members from those bytes.
    void persist(Fields& f) {
        f(small);
        f(word);
        f(negative);
        f(wide);
        f(real);
        f(flag);
        f(colour);
        f(point);
        f(list);
        f.text(name, 16);
    }
};

TEST(SaveFields, OneListWritesAndReadsBackLittleEndian) {
    std::vector<uint8_t> bytes;
    Fields writer(bytes);
    Sample written;
    written.persist(writer);
    ASSERT_FALSE(writer.failed());
    // The seven fields from small to colour take 1 + 2 + 4 + 8 + 4 + 1 + 2 = 22 bytes. The float
    // 1.5 is 0x3FC00000, hence 00 00 C0 3F.
    const std::vector<uint8_t> head = {0xFE, 0x34, 0x12, 0xFB, 0xFF, 0xFF, 0xFF, 8,    7, 6,    5,
                                       4,    3,    2,    1,    0x00, 0x00, 0xC0, 0x3F, 1, 0x03, 0x02};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + head.size()), head);
    // After the head come three floats, two 32-bit integers, the text's 4-byte length and its four
    // letters without a terminator: 50 bytes in total.
    EXPECT_EQ(bytes.size(), head.size() + 12 + 8 + 4 + 4);

    // Starts from values unlike the written ones, so a match below must have come from the bytes.
    Sample read{0, 0, 0, 0, 0, false, Red, {}, {0, 0}, ""};
    Fields reader(bytes.data(), bytes.size());
    read.persist(reader);
    EXPECT_TRUE(reader.finished());
    EXPECT_EQ(read.small, -2);
    EXPECT_EQ(read.wide, written.wide);
    EXPECT_EQ(read.real, 1.5f);
    EXPECT_EQ(read.colour, Blue);
    EXPECT_EQ(read.point, written.point);
    EXPECT_EQ(read.list[1], 8);
    EXPECT_EQ(read.name, "hall");
}

// Each way a block of bytes can hold what no writer wrote.
TEST(SaveFields, AReaderFailsOnWhatNoWriterWrites) {
    // The broken cases are copies of this good block with one change each, so their offsets depend
    // on the order of fields in persist.
    std::vector<uint8_t> whole;
    Fields writer(whole);
    Sample().persist(writer);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"cut short", std::vector<uint8_t>(whole.begin(), whole.end() - 1)},
        {"a bool of 2",
         [&] {
             auto b = whole;
             // The flag follows 1 + 2 + 4 + 8 + 4 = 19 bytes, and its byte may be 0 or 1.
             b[19] = 2;
             return b;
         }()},
        {"a text longer than its limit",
         [&] {
             auto b = whole;
             // Eight bytes from the end is the low byte of the text's length, ahead of the four
             // letters; 17 is one over the limit of 16 given in persist.
             b[whole.size() - 8] = 17;
             return b;
         }()},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        Sample read;
        Fields reader(c.bytes.data(), c.bytes.size());
        read.persist(reader);
        EXPECT_TRUE(reader.failed()) << c.name;
        EXPECT_FALSE(reader.finished()) << c.name;
    }
    // Reading one field of a longer block is no failure, but finished also asks that no bytes
    // remain.
    Fields longer(whole.data(), whole.size());
    int8_t first = 0;
    longer(first);
    EXPECT_FALSE(longer.failed());
    EXPECT_FALSE(longer.finished()) << "bytes left over are not a whole read";
}

TEST(SaveFields, PointersGoAsIndicesInATableBothSidesBuild) {
    int32_t objects[3] = {};
    std::vector<const void*> table = {&objects[0], &objects[1], &objects[2]};
    int32_t* second = &objects[1];
    int32_t* none = nullptr;
    std::vector<uint8_t> bytes;
    Fields writer(bytes);
    writer.setReferences(table);
    writer.reference(second);
    writer.reference(none);
    // The second entry is saved as index 1 and null as -1, each in 32 bits.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));

    // Both start at the first object, so each must be changed by the read, one to the second
    // object and the other to null.
    int32_t* a = &objects[0];
    int32_t* b = &objects[0];
    Fields reader(bytes.data(), bytes.size());
    reader.setReferences(table);
    reader.reference(a);
    reader.reference(b);
    EXPECT_TRUE(reader.finished());
    EXPECT_EQ(a, &objects[1]);
    EXPECT_EQ(b, nullptr);

    // The table has indices 0 to 2, so 3 is the first one outside it.
    std::vector<uint8_t> outside = {3, 0, 0, 0};
    Fields beyond(outside.data(), outside.size());
    beyond.setReferences(table);
    beyond.reference(a);
    EXPECT_TRUE(beyond.failed()) << "an index past the table";

    int32_t stranger = 0;
    int32_t* unknown = &stranger;
    std::vector<uint8_t> unwritten;
    Fields cannot(unwritten);
    cannot.setReferences(table);
    cannot.reference(unknown);
    EXPECT_TRUE(cannot.failed()) << "a pointer the table does not hold cannot be read back";
    EXPECT_EQ(unknown, &stranger) << "writing leaves the object as it was";
}

TEST(Checksums, TheirCheckValues) {
    const std::string text = "123456789";
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    EXPECT_EQ(crc32(bytes, text.size()), 0xCBF43926u);
    // The third argument carries on from an earlier result: four bytes, then the other five, give
    // the checksum of the nine together.
    EXPECT_EQ(crc32(bytes + 4, 5, crc32(bytes, 4)), 0xCBF43926u) << "in pieces";
    EXPECT_EQ(fnv1a64(reinterpret_cast<const uint8_t*>("a"), 1), 0xAF63DC4C8601EC8Cull);
}

}  // namespace
