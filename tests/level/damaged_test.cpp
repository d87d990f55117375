/*
 * Feeds the level loader files that are cut short, carry an absurd count or hold one bad
 * reference, and checks that each is refused with a useful LevelError. Every test of the loader
 * starts from a level that is whole, turns it into bytes with writeLevel and reads them with
 * loadBytes; damage is done either to the level before writing or to the bytes after it. The
 * error's block, detail and byte are then compared with what the damage should produce. The last
 * test checks only how such an error is worded.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/level/full_level.h"
#include "tests/level/level_io.h"

namespace {

// The count and the tile bytes are cleared together so that the written file agrees with itself
// and any failure comes from the cut alone.
LevelData smallLevel() {
    LevelData l = fullLevel();
    l.tileCount = 0;  // keeps every cut of the file cheap to load
    l.tiles.clear();
    return l;
}

TEST(DamagedFile, EveryCutIsRejectedWithABlockNamed) {
    std::vector<uint8_t> whole = writeLevel(smallLevel());
    // Tries each length from an empty file to one byte short of the whole, which is left out
    // because it is undamaged. Loading runs once per byte of the file, so its size matters here.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<long>(cut));
        LevelData l;
        LevelError error;
        ASSERT_FALSE(loadBytes(part, l, error)) << "cut at " << cut;
        EXPECT_FALSE(error.block.empty()) << "cut at " << cut;
        // The reported position may not lie beyond the data that was there to read.
        EXPECT_LE(error.byte, static_cast<int64_t>(cut)) << "cut at " << cut;
    }
}

TEST(DamagedFile, CutsNameTheirBlock) {
    std::vector<uint8_t> whole = writeLevel(fullLevel());
    struct Case {
        size_t keep;
        // Keeping 2 bytes splits the four-byte version. 8 + 1000 passes the version and the tile
        // count and ends inside the tile data, which is why this test needs fullLevel with its
        // tile. The last case skips the whole tile and 4 more bytes, then ends 30 bytes further
        // on, in the rooms.
        const char* block;
    } cases[] = {{2, "version"}, {8 + 1000, "tiles"}, {4 + 4 + TileSize + 4 + 30, "rooms"}};
    for (const auto& c : cases) {
        std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<long>(c.keep));
        LevelData l;
        LevelError error;
        EXPECT_FALSE(loadBytes(part, l, error));
        EXPECT_EQ(error.block, c.block) << c.keep;
    }
    // Three bytes off the end damage only the last block, so everything before it must still be
    // read without complaint.
    std::vector<uint8_t> part(whole.begin(), whole.end() - 3);
    LevelData l;
    LevelError error;
    EXPECT_FALSE(loadBytes(part, l, error));
    EXPECT_EQ(error.block, "sampleOffsets");
}

// Bytes 4 to 7 become FF FF FF 7F, which is 0x7FFFFFFF in little-endian order, the largest signed
// 32-bit value. It is positive, so a test for negative counts would not stop it.
TEST(DamagedFile, RaisedCountRunsPastTheEnd) {
    std::vector<uint8_t> bytes = writeLevel(smallLevel());
    // The tile count is the second word of the file; a huge one must not allocate.
    bytes[4] = 0xFF;
    bytes[5] = 0xFF;
    bytes[6] = 0xFF;
    bytes[7] = 0x7F;
    LevelData l;
    LevelError error;
    EXPECT_FALSE(loadBytes(bytes, l, error));
    EXPECT_EQ(error.block, "tiles");
}

struct BadReference {
    const char* name;
    // Changes a fresh fullLevel before it is written, so one case cannot affect the next.
    std::function<void(LevelData&)> damage;
    const char* block;
    const char* detail;  // a part of the message
};

// Each case breaks one thing and expects the error from the block that holds it. Many use the
// first value out of range, where index equals count, as in "texture 2 of 2". In messages with a
// range the end is exclusive: a first mesh of 0 and a count of 2 read as "meshes 0..2 of 1".
TEST(DamagedFile, EveryKindOfReferenceIsChecked) {
    const BadReference cases[] = {
        {"portal room", [](LevelData& l) { l.rooms[0].portals[0].adjoiningRoom = 40; }, "rooms",
         "room 0 portal 0 names room 40 of 2"},
        {"room below", [](LevelData& l) { l.rooms[1].sectors[1].roomBelow = 9; }, "rooms", "room below 9"},
        {"room above", [](LevelData& l) { l.rooms[1].sectors[0].roomAbove = 2; }, "rooms", "room above 2"},
        {"empty grid",
         [](LevelData& l) {
             l.rooms[1].xSectors = 0;
             l.rooms[1].sectors.clear();
         },
         "rooms", "empty sector grid"},
        {"quad vertex", [](LevelData& l) { l.rooms[0].quads[0].vertices[2] = 4; }, "rooms",
         "quad 0 names vertex 4"},
        {"quad texture", [](LevelData& l) { l.rooms[0].quads[0].texture = 2; }, "rooms",
         "names texture 2 of 2"},
        {"triangle vertex", [](LevelData& l) { l.rooms[1].triangles[0].vertices[0] = 99; }, "rooms",
         "triangle 0 names vertex 99"},
        {"sprite texture", [](LevelData& l) { l.rooms[0].sprites[0].texture = 1; }, "rooms",
         "sprite texture 1 of 1"},
        {"floor index", [](LevelData& l) { l.rooms[0].sectors[1].floorIndex = 8; }, "rooms",
         "floor data word 8 of 8"},
        {"unended list", [](LevelData& l) { l.floorData.back() = 0x0003; }, "floorData", "runs past the end"},
        {"handover room",
         [](LevelData& l) {
             // Word 1 becomes an entry that takes a room number from the next word, and 7 is out
             // of range because the level has two rooms.
             l.floorData[1] = 0x0001;
             l.floorData[2] = 7;
         },
         "floorData", "hands over to room 7"},
        {"long trigger",
         [](LevelData& l) {
             // Cuts the eight words to six before growing, so that old words 6 and 7 cannot stay
             // inside the list. The 70 added words are zero except the last, whose top bit ends
             // the list; with word 5 that makes 71.
             l.floorData.resize(6);
             l.floorData.resize(6 + 70, 0x0000);
             l.floorData.back() = 0x8000;
         },
         "floorData", "trigger of 71 words"},
        {"mesh vertex",
         [](LevelData& l) {
             l.meshData[13] = 1;  // one textured quad naming vertex 3 of 1
             // The five words are four vertex numbers and a texture; the third vertex, 3, is the
             // bad one, as the mesh has a single vertex.
             l.meshData.insert(l.meshData.begin() + 14, {0, 0, 3, 0, 0});
             l.meshData.resize(24, 0);
         },
         "meshData", "names vertex 3 of 1"},
        {"mesh cut short", [](LevelData& l) { l.meshData.resize(8); }, "meshData", "bad vertex list"},
        {"mesh offset", [](LevelData& l) { l.meshOffsets[0] = 4000; }, "meshOffsets", "starts at byte 4000"},
        {"next animation", [](LevelData& l) { l.animations[0].nextAnimation = 3; }, "animations",
         "leads to animation 3 of 1"},
        {"next frame", [](LevelData& l) { l.animations[0].nextFrame = 5; }, "animations", "frame 5 outside"},
        {"frame rate", [](LevelData& l) { l.animations[0].frameRate = 0; }, "animations", "frame rate 0"},
        {"frame offset", [](LevelData& l) { l.animations[0].frameOffset = 24; }, "animations",
         "frame data byte 24"},
        {"state changes", [](LevelData& l) { l.animations[0].stateChangeCount = 2; }, "animations",
         "state changes 0..2 of 1"},
        {"commands", [](LevelData& l) { l.animations[0].commandCount = 2; }, "animations",
         "commands past the end"},
        {"ranges", [](LevelData& l) { l.stateChanges[0].firstRange = 1; }, "stateChanges",
         "ranges 1..2 of 1"},
        {"range animation", [](LevelData& l) { l.animRanges[0].nextAnimation = 1; }, "animRanges",
         "animation 1 of 1"},
        {"model meshes", [](LevelData& l) { l.models[0].meshCount = 2; }, "models", "meshes 0..2 of 1"},
        {"model tree",
         [](LevelData& l) {
             // Three meshes need three offsets, or the mesh range check of the "model meshes" case
             // would fail first and hide the tree check. The two added offsets are 0.
             l.models[0].meshCount = 3;
             l.meshOffsets.resize(3);
         },
         "models", "mesh tree"},
        {"model animation", [](LevelData& l) { l.models[0].animation = 1; }, "models", "animation 1 of 1"},
        {"static mesh", [](LevelData& l) { l.staticMeshes[0].mesh = 1; }, "staticMeshes", "mesh 1 of 1"},
        {"sprite sequence", [](LevelData& l) { l.spriteSequences[0].length = 2; }, "spriteSequences",
         "sprites 0..2 of 1"},
        {"empty sequence", [](LevelData& l) { l.spriteSequences[0].length = 0; }, "spriteSequences",
         "sprite sequence 0"},
        {"anim texture", [](LevelData& l) { l.animTextureData[3] = 5; }, "animTextureData", "texture 5 of 2"},
        {"anim group", [](LevelData& l) { l.animTextureData[1] = 6; }, "animTextureData",
         "runs past the end"},
        {"camera room", [](LevelData& l) { l.cameraSpots[0].room = 2; }, "cameraSpots", "room 2 of 2"},
        {"item room", [](LevelData& l) { l.items[1].room = -3; }, "items", "item 1 names room -3"},
        {"sound map", [](LevelData& l) { l.soundMap[9] = 1; }, "soundMap", "sound 9 names sound info 1 of 1"},
        {"sound samples", [](LevelData& l) { l.soundInfos[0].flags = 2 << 2; }, "soundInfos",
         "samples 0..2 of 1"},
        {"sample offset", [](LevelData& l) { l.sampleOffsets[0] = 8; }, "sampleOffsets", "byte 8 of 8"},
        {"too many tiles",
         [](LevelData& l) {
             l.tileCount = 17;
             // All 17 tiles are really present, so the refusal comes from the count itself and not
             // from running out of data.
             l.tiles.assign(17 * TileSize, 1);
         },
         "tiles", "17 tiles"},
    };
    for (const auto& c : cases) {
        LevelData l = fullLevel();
        c.damage(l);
        LevelData loaded;
        LevelError error;
        // ASSERT leaves the whole test when a damaged level is accepted, since the error would
        // then hold nothing to compare; the checks below let later cases run.
        ASSERT_FALSE(loadBytes(writeLevel(l), loaded, error)) << c.name;
        EXPECT_EQ(error.block, c.block) << c.name;
        EXPECT_NE(error.detail.find(c.detail), std::string::npos) << c.name << ": " << error.detail;
        EXPECT_GT(error.byte, 0) << c.name;
    }
}

TEST(DamagedFile, MessageNamesFileBlockAndByte) {
    LevelError e{"rooms", "room 3 portal 1 names room 40 of 12", 18344};
    EXPECT_EQ(formatLevelError("LEVEL2_DEMO.PHD", e),
              "Kestrune: LEVEL2_DEMO.PHD: rooms: room 3 portal 1 names room 40 of 12 (byte 18344)");
}

}  // namespace
