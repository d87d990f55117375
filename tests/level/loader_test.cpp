/*
 * Checks that a level written by writeLevel comes back the same from loadLevel, and that a cut or
 * wrong file is refused with its block and byte named. Each test starts from fullLevel, which it
 * may alter, writes it out and loads it from memory or from a file in the working directory,
 * removed afterwards. Comparing the bytes of the loaded level, written again, with the first bytes
 * covers the whole file at once. Checks on single fields cover what the loader works out itself,
 * such as spare items, model references and the goal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "tests/level/full_level.h"
#include "tests/level/level_io.h"

namespace {

TEST(Loader, RoundTripKeepsEveryRecord) {
    LevelData original = fullLevel();
    std::vector<uint8_t> bytes = writeLevel(original);
    LevelData loaded;
    LevelError error;
    ASSERT_TRUE(loadBytes(bytes, loaded, error)) << formatLevelError("full", error);
    // Writing what was loaded gives the same file, so every written field came back.
    EXPECT_EQ(writeLevel(loaded), bytes);

    // The byte comparison cannot show a field that the writer leaves out, so these lines look at
    // the loaded values themselves, with negative ones among them to show that the sign is kept.
    EXPECT_EQ(loaded.version, 0x20u);
    EXPECT_EQ(loaded.tiles, original.tiles);
    ASSERT_EQ(loaded.rooms.size(), 2u);
    EXPECT_EQ(loaded.rooms[1].info.x, -1024);
    EXPECT_EQ(loaded.rooms[0].portals[0].adjoiningRoom, 1);
    EXPECT_EQ(loaded.rooms[0].sectors[0].ceiling, -4);
    EXPECT_EQ(loaded.rooms[0].lights[0].range, 4096u);
    EXPECT_EQ(loaded.rooms[0].statics[0].meshId, 77);
    EXPECT_EQ(loaded.animations[0].speed, 0x00020000);
    EXPECT_EQ(loaded.animCommands, original.animCommands);
    EXPECT_EQ(loaded.meshTree[2], -100);
    EXPECT_EQ(loaded.spriteSequences[0].length, 1);
    EXPECT_EQ(loaded.palette[63].red, 252);
    // The level has two items and the loader adds 64 spare slots, so slot 2 is the first spare and
    // has type -1.
    EXPECT_EQ(loaded.items.size(), 66u);
    EXPECT_EQ(loaded.items[0].modelIndex, 1);
    EXPECT_EQ(loaded.items[1].modelIndex, -1);
    EXPECT_EQ(loaded.items[2].type, -1);
    EXPECT_EQ(loaded.soundMap[4], 0);
    EXPECT_EQ(loaded.sampleData, original.sampleData);
}

TEST(Loader, ReadsTheSameThroughAFile) {
    const char* name = "round_trip.phd";
    ASSERT_TRUE(saveLevel(fullLevel(), name));
    Reader r;
    ASSERT_TRUE(openReader(r, name));
    LevelData loaded;
    LevelError error;
    ASSERT_TRUE(loadLevel(loaded, r, error)) << formatLevelError(name, error);
    closeReader(r);
    std::remove(name);
    EXPECT_EQ(writeLevel(loaded), writeLevel(fullLevel()));
}

// The full level with tiles and samples larger than the window the loader
// reads a file through, so that each is read over several windows.
LevelData levelWithLargeArrays() {
    LevelData l = fullLevel();
    l.tileCount = 6;
    l.tiles.resize(6 * TileSize);
    // The pattern repeats every 253 bytes, which divides no power of two, so a window of such a
    // size that is read twice, skipped or put in the wrong place changes the bytes. The samples
    // below use 251 for the same reason.
    for (size_t i = 0; i < l.tiles.size(); ++i) l.tiles[i] = static_cast<uint8_t>(i % 253);
    l.sampleData.resize(700001);
    for (size_t i = 0; i < l.sampleData.size(); ++i) l.sampleData[i] = static_cast<uint8_t>(i * 7 % 251);
    return l;
}

// Returns false for a file that could not be written or opened as well as for one the loader
// refuses, so a test of a refusal must also look at the error's block. The file is closed before
// it is opened for reading, so that buffered bytes have reached it.
bool loadFile(const char* name, const std::vector<uint8_t>& bytes, LevelData& level, LevelError& error) {
    std::FILE* f = std::fopen(name, "wb");
    bool written = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f) std::fclose(f);
    Reader r;
    bool loaded = written && openReader(r, name) && loadLevel(level, r, error);
    closeReader(r);
    std::remove(name);
    return loaded;
}

TEST(Loader, ArraysLargerThanTheWindowReadTheSameThroughAFile) {
    std::vector<uint8_t> bytes = writeLevel(levelWithLargeArrays());
    LevelData loaded;
    LevelError error;
    ASSERT_TRUE(loadFile("large_arrays.phd", bytes, loaded, error)) << formatLevelError("large", error);
    EXPECT_EQ(writeLevel(loaded), bytes);

    // Cut inside the tiles, and inside the samples: each names its block.
    const struct {
        size_t keep;
        // The tiles start at byte 8, so the first cut keeps three whole tiles and 5 bytes of the
        // fourth. The second drops the last 300000 bytes, less than the 700001 bytes of samples
        // near the end, and so falls among the samples.
        const char* block;
    } cuts[] = {{8 + 3 * TileSize + 5, "tiles"}, {bytes.size() - 300000, "sampleData"}};
    for (const auto& cut : cuts) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(cut.keep));
        LevelData l;
        EXPECT_FALSE(loadFile("large_arrays_cut.phd", part, l, error)) << cut.keep;
        EXPECT_EQ(error.block, cut.block) << cut.keep;
        // The reported byte may be where the data ran out or an earlier one, but not one past the
        // end of the cut file.
        EXPECT_LE(error.byte, static_cast<int64_t>(cut.keep)) << cut.keep;
    }
}

// Every record out of place for its type: copied one by one, the same level.
TEST(Loader, ReadsTheSameFromABlockAtAnOddAddress) {
    std::vector<uint8_t> bytes = writeLevel(fullLevel());
    std::vector<uint8_t> shifted(bytes.size() + 1);
    std::copy(bytes.begin(), bytes.end(), shifted.begin() + 1);
    // Only the address moves by one: the reader starts at the level's first byte, so the offsets
    // inside the file are the same as in the unshifted block.
    Reader r = memoryReader(shifted.data() + 1, static_cast<int32_t>(bytes.size()));
    LevelData loaded;
    LevelError error;
    ASSERT_TRUE(loadLevel(loaded, r, error)) << formatLevelError("odd", error);
    EXPECT_EQ(writeLevel(loaded), bytes);
}

TEST(Loader, EmptyBlocksConsumeOnlyTheirCounts) {
    LevelData l = fullLevel();
    // Whatever refers to a cleared block is reset with it: the sectors' floorIndex for the floor
    // data, and the first animation's commandCount for the commands. Otherwise they would point
    // into blocks that are now empty.
    l.floorData.clear();
    for (auto& room : l.rooms) {
        room.portals.clear();
        room.lights.clear();
        room.statics.clear();
        for (auto& s : room.sectors) s.floorIndex = 0;
    }
    l.animCommands.clear();
    l.animations[0].commandCount = 0;
    l.cameraSpots.clear();
    l.animTextureData.clear();
    LevelData loaded;
    LevelError error;
    ASSERT_TRUE(loadBytes(writeLevel(l), loaded, error)) << error.block << ": " << error.detail;
    EXPECT_TRUE(loaded.floorData.empty());
    EXPECT_TRUE(loaded.rooms[0].portals.empty());
    EXPECT_TRUE(loaded.rooms[1].statics.empty());
    EXPECT_EQ(loaded.meshData, l.meshData);  // later blocks still read from the right place
    EXPECT_EQ(loaded.soundInfos.size(), 1u);
}

TEST(Loader, GeometryTailIsSkippedAndSpriteLengthNegated) {
    LevelData l = fullLevel();
    // Room 0 claims 7 words more than its geometry takes up. The loader has to move on by dataSize
    // and not by what it parsed, or room 1 would be read 14 bytes too early.
    l.rooms[0].dataSize = roomGeometryWords(l.rooms[0]) + 7;
    // The sequence below is made three sprites long, so there must be three textures for it to
    // cover.
    l.spriteTextures.resize(3, l.spriteTextures[0]);
    l.spriteSequences[0].length = 3;
    LevelData loaded;
    LevelError error;
    std::vector<uint8_t> bytes = writeLevel(l);
    ASSERT_TRUE(loadBytes(bytes, loaded, error)) << error.block << ": " << error.detail;
    EXPECT_EQ(loaded.rooms[1].info.x, -1024);  // the next room starts correctly
    EXPECT_EQ(loaded.rooms[0].dataSize, l.rooms[0].dataSize);
    EXPECT_EQ(loaded.spriteSequences[0].length, 3);
}

TEST(Loader, ItemsGetSpareSlotsAndModelReferences) {
    LevelData l = fullLevel();
    l.models.push_back(l.models[0]);
    l.models[1].id = 0x10005;
    l.spriteSequences.push_back({5, 1, 0});  // also type 5: the model wins
    l.spriteSequences.push_back({9, 1, 0});
    l.itemCount = 40;
    l.items.assign(40, l.items[0]);
    l.items[1].type = 5;
    l.items[2].type = 160;
    l.items[3].type = 12;
    l.items[4].type = 9;
    LevelData loaded;
    LevelError error;
    ASSERT_TRUE(loadBytes(writeLevel(l), loaded, error)) << error.block << ": " << error.detail;
    // 40 items from the file plus 64 spare slots.
    EXPECT_EQ(loaded.itemCapacity, 104u);
    ASSERT_EQ(loaded.items.size(), 104u);
    for (size_t i = 40; i < 104; ++i) {
        EXPECT_EQ(loaded.items[i].type, -1);
        EXPECT_EQ(loaded.items[i].actor, nullptr);
    }
    // A model reference is the model's index plus one, 0 when nothing matches, or the complement
    // of a sprite sequence's index. Model 1 thus gives 2, type 12 gives 0, and type 9, found in
    // sequence 2, gives ~2, which is -3.
    EXPECT_EQ(loaded.items[1].modelIndex, 2);   // 0x10005 matches 5 on 16 bits
    EXPECT_EQ(loaded.items[2].modelIndex, -1);  // only sprite sequence 0
    EXPECT_EQ(loaded.items[3].modelIndex, 0);
    EXPECT_EQ(loaded.items[4].modelIndex, ~2);
    EXPECT_EQ(loaded.palette[0].red, 0);
}

// A level ends the goal record after its last block or nothing: a level of
// the original format, whatever follows its last block, has no goal.
struct GoalCase {
    const char* name;
    std::vector<uint8_t> after;  // the bytes after the last block
    int32_t goal;                // -1: none; -2: the file is refused
    int64_t errorAt = 0;         // for a refused file: the byte, from the last block's end
};

// Builds the 10 bytes of a record: the 8 of the tag, then the item index with its low byte first,
// so item 1 ends in 1, 0.
std::vector<uint8_t> goalRecord(uint16_t item) {
    std::vector<uint8_t> b(GoalRecordTag, GoalRecordTag + sizeof GoalRecordTag);
    b.push_back(static_cast<uint8_t>(item & 0xFF));
    b.push_back(static_cast<uint8_t>(item >> 8));
    return b;
}

class GoalRecord : public testing::TestWithParam<GoalCase> {};

TEST_P(GoalRecord, NamesTheGoalOnlyBehindItsTag) {
    const GoalCase& c = GetParam();
    LevelData l = fullLevel();
    // Makes item 1 the one valid goal. Item 0 stays something other than a pick-up, and index 2 is
    // past the two items of the file, although the loaded level has a spare slot there.
    l.items[1].type = 84;  // a pick-up
    std::vector<uint8_t> bytes = writeLevel(l);
    // The level has no goal yet, so the written file stops at its last block, and errorAt is
    // counted from here.
    const size_t end = bytes.size();
    bytes.insert(bytes.end(), c.after.begin(), c.after.end());
    LevelData loaded;
    LevelError error;
    bool ok = loadBytes(bytes, loaded, error);
    if (c.goal == -2) {
        EXPECT_FALSE(ok) << c.name;
        EXPECT_EQ(error.block, "goal") << c.name;
        EXPECT_EQ(error.byte, static_cast<int64_t>(end) + c.errorAt) << c.name;
        return;
    }
    ASSERT_TRUE(ok) << c.name << ": " << formatLevelError("goal", error);
    EXPECT_EQ(loaded.goalItem, c.goal) << c.name;
    if (c.goal >= 0) {
        EXPECT_EQ(writeLevel(loaded), bytes) << c.name << ": written back the same";
    }
}

// Bytes that differ from the tag are ignored, but a file that ends partway through a matching tag
// is refused at the byte where it ends, 4. Once the tag is complete, errors are placed at the
// start of the index, byte 8, even when one byte of the index is there.
INSTANTIATE_TEST_SUITE_P(
    Table, GoalRecord,
    testing::Values(GoalCase{"nothing after the last block", {}, -1},
                    GoalCase{"other bytes after it", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, -1},
                    GoalCase{"a record cut inside its tag", {'K', 'S', 'T', 'R'}, -2, 4},
                    GoalCase{
                        "a record cut inside its index", {'K', 'S', 'T', 'R', 'G', 'O', 'A', 'L', 1}, -2, 8},
                    GoalCase{"the goal record", goalRecord(1), 1},
                    GoalCase{"a goal that is no pick-up", goalRecord(0), -2, 8},
                    GoalCase{"a goal past the items", goalRecord(2), -2, 8}));

}  // namespace
