// Damaged copies of a real level, given to both programs as a user would:
// the game (on SDL's offscreen driver) and the headless runner. Every copy
// must end with exit code 1 and a message naming the block at fault, never
// with a crash, a hang or a sanitizer report.
//
// Block boundaries come from a walk over the intact file that reads only the
// count fields, independent of the loader, so a cut or a raised count has a
// known block to blame.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "level/ids.h"
#include "level/loader.h"
#include "tests/reliability/levels.h"
#include "tests/reliability/program_run.h"
#include "tests/test_main.h"
#include "tools/levelkit/writer.h"

namespace {

struct Block {
    std::string name;
    size_t begin = 0, end = 0;  // [begin, end) in the file
    int countWidth = 0;         // 0: the block has no count field of its own
    size_t element = 0;         // bytes per counted element
};

uint32_t readLe(const std::vector<uint8_t>& b, size_t at, int width) {
    uint32_t v = 0;
    for (int i = 0; i < width; ++i) v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
    return v;
}

// The blocks of a level file in read order.
std::vector<Block> walkBlocks(const std::vector<uint8_t>& f) {
    std::vector<Block> blocks;
    size_t at = 0;
    auto fixed = [&](const char* name, size_t bytes) {
        blocks.push_back({name, at, at + bytes, 0, 0});
        at += bytes;
    };
    auto counted = [&](const char* name, int width, size_t element) {
        size_t n = readLe(f, at, width);
        blocks.push_back({name, at, at + width + n * element, width, element});
        at += width + n * element;
    };
    fixed("version", 4);
    size_t tiles = readLe(f, at, 4);
    blocks.push_back({"tiles", at, at + 4 + tiles * 65536 + 4, 4, 65536});
    at = blocks.back().end;

    size_t roomsBegin = at, rooms = readLe(f, at, 2);
    at += 2;
    for (size_t r = 0; r < rooms; ++r) {
        at += 16;
        at += 4 + 2 * static_cast<size_t>(readLe(f, at, 4));
        at += 2 + 32 * static_cast<size_t>(readLe(f, at, 2));
        size_t sectors = static_cast<size_t>(readLe(f, at, 2)) * readLe(f, at + 2, 2);
        at += 4 + 8 * sectors + 2;
        at += 2 + 18 * static_cast<size_t>(readLe(f, at, 2));
        at += 2 + 18 * static_cast<size_t>(readLe(f, at, 2));
        at += 4;
    }
    blocks.push_back({"rooms", roomsBegin, at, 2, 0});  // rooms vary in size

    counted("floorData", 4, 2);
    counted("meshData", 4, 2);
    counted("meshOffsets", 4, 4);
    counted("animations", 4, 32);
    counted("stateChanges", 4, 6);
    counted("animRanges", 4, 8);
    counted("animCommands", 4, 2);
    counted("meshTree", 4, 4);
    counted("frameData", 4, 2);
    counted("models", 4, 18);
    counted("staticMeshes", 4, 32);
    counted("objectTextures", 4, 20);
    counted("spriteTextures", 4, 16);
    counted("spriteSequences", 4, 8);
    fixed("palette", 768);
    counted("cameraSpots", 4, 16);
    counted("soundSources", 4, 16);
    size_t boxes = readLe(f, at, 4);
    counted("boxes", 4, 20);
    counted("overlaps", 4, 2);
    fixed("zones", boxes * 12);
    counted("animTextureData", 4, 2);
    counted("items", 4, 22);
    fixed("fixedBlock", 8192);
    counted("cinematicFrames", 2, 16);
    counted("demoData", 2, 1);
    fixed("soundMap", 512);
    counted("soundInfos", 4, 8);
    counted("sampleData", 4, 1);
    counted("sampleOffsets", 4, 4);
    if (f.size() - at >= static_cast<size_t>(GoalRecordSize) &&
        std::memcmp(&f[at], GoalRecordTag, sizeof GoalRecordTag) == 0)
        fixed("goal", static_cast<size_t>(GoalRecordSize));
    return blocks;
}

// What a damaged file must make the programs say.
struct Expect {
    std::vector<std::string> blocks;  // one of these must be named
    bool mayLoad = false;             // a lowered count can leave a file that still loads
};

struct Case {
    std::string label;
    std::vector<uint8_t> bytes;
    Expect expect;
};

class DamagedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        intact = original();
        ASSERT_FALSE(intact.empty());
        blocks = walkBlocks(intact);
        root = ::testing::TempDir() + "damaged_" + std::to_string(::getpid());
        std::system(("rm -rf " + root + " && mkdir -p " + root).c_str());
    }
    void TearDown() override {
        if (root.empty()) return;
        if (!HasFailure()) std::system(("rm -rf " + root).c_str());
    }

    // Runs every case through both programs, several at a time, and checks
    // each outcome.
    void runAll(const std::vector<Case>& cases) {
        std::vector<Outcome> game(cases.size()), runner(cases.size());
        std::vector<LevelError> errors(cases.size());
        std::vector<bool> loads(cases.size());
        for (size_t i = 0; i < cases.size(); ++i) {
            std::string folder = root + "/" + std::to_string(i);
            std::system(("mkdir -p " + folder).c_str());
            std::ofstream(folder + "/LEVEL2_DEMO.PHD", std::ios::binary)
                .write(reinterpret_cast<const char*>(cases[i].bytes.data()),
                       static_cast<std::streamsize>(cases[i].bytes.size()));
            LevelData level;
            Reader r = memoryReader(cases[i].bytes.data(), static_cast<int32_t>(cases[i].bytes.size()));
            loads[i] = loadLevel(level, r, errors[i]);
        }
        // A sanitizer report must not pass for the expected exit code 1.
        auto with = [](bool leaks) {
            return std::string("ASAN_OPTIONS=exitcode=86:detect_leaks=") + (leaks ? "1" : "0") +
                   " UBSAN_OPTIONS=exitcode=87:halt_on_error=1 ";
        };
        std::atomic<size_t> next{0};
        auto worker = [&] {
            for (size_t i; (i = next++) < cases.size();) {
                std::string folder = root + "/" + std::to_string(i);
                runner[i] = runIn(folder, with(true) + KESTRUNE_RUN_PATH " --no-render --turns 30");
                // The game would play a level that loads until its window closes.
                if (!loads[i])
                    game[i] = runIn(folder, with(false) +
                                                "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                                                "timeout 120 " KESTRUNE_GAME_PATH);
            }
        };
        std::vector<std::thread> pool;
        unsigned n = std::max(2u, std::min(8u, std::thread::hardware_concurrency() / 2));
        for (unsigned t = 0; t < n; ++t) pool.emplace_back(worker);
        for (std::thread& t : pool) t.join();

        for (size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.label);
            if (loads[i]) {
                EXPECT_TRUE(c.expect.mayLoad) << "the damaged file loads";
                EXPECT_EQ(runner[i].status, 0) << runner[i].output;
                continue;
            }
            // The loader must blame one of the expected blocks...
            bool named = false;
            for (const std::string& b : c.expect.blocks) named = named || errors[i].block == b;
            EXPECT_TRUE(named) << "named " << errors[i].block << ": " << errors[i].detail;
            // ...and both programs must say so, exactly once, and stop with 1:
            // the game under its own name, the runner under the runner's.
            std::string line = formatLevelError("LEVEL2_DEMO.PHD", errors[i]);
            std::string runnerLine = "kestrune-run: " + line.substr(line.find(": ") + 2);
            for (const Outcome* o : {&runner[i], &game[i]}) {
                EXPECT_EQ(o->status, 1) << o->output;
                EXPECT_NE(o->output.find(o == &game[i] ? line : runnerLine), std::string::npos) << o->output;
                EXPECT_EQ(o->output.find("Sanitizer"), std::string::npos) << o->output;
                EXPECT_EQ(o->output.find("runtime error"), std::string::npos) << o->output;
            }
        }
    }

    // The level every damaged copy is made from.
    virtual std::vector<uint8_t> original() { return writeLevel(objectsLevel()); }

    std::vector<std::string> allBlocks() const {
        std::vector<std::string> names;
        for (const Block& b : blocks) names.push_back(b.name);
        return names;
    }

    std::vector<uint8_t> cut(size_t keep) const {
        return std::vector<uint8_t>(intact.begin(), intact.begin() + static_cast<long>(keep));
    }

    // Cuts at the start of every block and inside it; with `ends`, one byte
    // before its end too; and at seeded random points.
    std::vector<Case> cutCases(bool ends, int randomCuts) const {
        std::vector<Case> cases;
        for (const Block& b : blocks) {
            if (b.begin == b.end) continue;  // an empty block without a count (zones of no boxes)
            // Cut before its goal record, a level is one that names no goal.
            if (b.name != "goal")
                cases.push_back({"cut at the start of " + b.name, cut(b.begin), {{b.name}}});
            size_t mid = b.begin + (b.end - b.begin) / 2;
            cases.push_back({"cut inside " + b.name, cut(mid), {{b.name}}});
            if (ends)
                cases.push_back({"cut one byte before the end of " + b.name, cut(b.end - 1), {{b.name}}});
        }
        std::mt19937 random(20261220);
        for (int i = 0; i < randomCuts; ++i) {
            size_t at = std::uniform_int_distribution<size_t>(0, intact.size() - 1)(random);
            for (const Block& b : blocks)
                if (b.begin <= at && at < b.end)
                    cases.push_back({"cut at byte " + std::to_string(at), cut(at), {{b.name}}});
        }
        return cases;
    }

    // The count field of block b set to value.
    std::vector<uint8_t> withCount(const Block& b, uint32_t value) const {
        std::vector<uint8_t> bytes = intact;
        for (int k = 0; k < b.countWidth; ++k) bytes[b.begin + k] = static_cast<uint8_t>(value >> (8 * k));
        return bytes;
    }

    static uint32_t hugeCount(const Block& b) { return b.countWidth == 2 ? 0xFFFF : 0x7FFFFFFF; }

    // The block's count raised as far as its field goes: when that many
    // records cannot fit in the rest of the file this block runs past the
    // end; otherwise (a 16-bit count of bytes in a large file) the shifted
    // blocks after it fail.
    Case hugeCountCase(const Block& b) const {
        uint64_t rest = intact.size() - b.begin - static_cast<size_t>(b.countWidth);
        bool pastTheEnd = static_cast<uint64_t>(hugeCount(b)) * std::max<size_t>(b.element, 1) > rest;
        return {b.name + " count raised to " + std::to_string(hugeCount(b)),
                withCount(b, hugeCount(b)),
                {pastTheEnd ? std::vector<std::string>{b.name} : allBlocks()}};
    }

    std::vector<uint8_t> intact;
    std::vector<Block> blocks;
    std::string root;
};

// The demo level as built next to the game.
class DemoDamagedFiles : public DamagedFiles {
protected:
    std::vector<uint8_t> original() override {
        std::ifstream in(KESTRUNE_DEMO_LEVEL, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
    }
};

TEST_F(DamagedFiles, TheWalkCoversTheWholeFileAndEveryBlockHoldsSomething) {
    ASSERT_EQ(blocks.back().end, intact.size());
    for (size_t i = 1; i < blocks.size(); ++i) EXPECT_EQ(blocks[i].begin, blocks[i - 1].end);
    for (const Block& b : blocks)
        EXPECT_GT(b.end - b.begin, static_cast<size_t>(b.countWidth)) << b.name << " is empty";
}

TEST_F(DamagedFiles, CutsAtEveryBlockBoundaryAndAtRandomPoints) {
    std::vector<Case> cases = cutCases(true, 16);
    cases.push_back({"an empty file", {}, {{"version"}}});
    runAll(cases);
}

TEST_F(DamagedFiles, CountFieldsRaisedAndLowered) {
    std::vector<Case> cases;
    for (const Block& b : blocks) {
        if (b.countWidth == 0) continue;
        uint32_t count = readLe(intact, b.begin, b.countWidth);
        cases.push_back(hugeCountCase(b));
        // One more or one fewer: everything after it shifts, so a later block
        // may run short, or a reference into this block from an earlier one
        // may now point past its end; any block may be blamed.
        cases.push_back({b.name + " count raised by one", withCount(b, count + 1), {allBlocks()}});
        cases.push_back({b.name + " count lowered by one", withCount(b, count - 1), {allBlocks(), true}});
        cases.push_back({b.name + " count set to 0", withCount(b, 0), {allBlocks(), true}});
    }
    runAll(cases);
}

// The real level: cuts in every block and every count beyond the file.
TEST_F(DemoDamagedFiles, CutsAndRaisedCountsNameTheirBlock) {
    ASSERT_EQ(blocks.back().end, intact.size());
    std::vector<Case> cases = cutCases(false, 8);
    for (const Block& b : blocks)
        if (b.countWidth != 0) cases.push_back(hugeCountCase(b));
    runAll(cases);
}

// The demo level with its player moved far out, as the fault was first seen.
TEST_F(DemoDamagedFiles, APlayerMovedToTheLimitsIsRefused) {
    LevelData demo;
    LevelError error;
    Reader r = memoryReader(intact.data(), static_cast<int32_t>(intact.size()));
    ASSERT_TRUE(loadLevel(demo, r, error));
    size_t player = 0;
    while (player < demo.itemCount && !isPlayerType(demo.items[player].type)) ++player;
    ASSERT_LT(player, demo.itemCount);
    std::vector<Case> cases;
    for (int32_t Item::*axis : {&Item::x, &Item::y, &Item::z})
        for (int32_t far : {INT32_MAX - 100, INT32_MIN + 100}) {
            LevelData moved = demo;
            moved.items[player].*axis = far;
            cases.push_back({"player moved to " + std::to_string(far), writeLevel(moved), {{"items"}}});
        }
    runAll(cases);
}

TEST_F(DamagedFiles, CrossReferencesOutOfRange) {
    struct Damage {
        const char* label;
        const char* block;
        std::function<void(LevelData&)> apply;
    };
    auto rooms = [](const LevelData& l) { return static_cast<uint16_t>(l.rooms.size()); };
    const Damage damages[] = {
        {"portal to a room past the end", "rooms",
         [&](LevelData& l) { l.rooms[0].portals[0].adjoiningRoom = rooms(l); }},
        {"sector floor data past the end", "rooms",
         [](LevelData& l) {
             l.rooms[0].sectors[9].floorIndex = static_cast<uint16_t>(l.floorData.size() + 3);
         }},
        {"sector room below past the end", "rooms",
         [&](LevelData& l) { l.rooms[1].sectors[9].roomBelow = static_cast<uint8_t>(rooms(l)); }},
        {"sector room above past the end", "rooms",
         [&](LevelData& l) { l.rooms[1].sectors[9].roomAbove = static_cast<uint8_t>(rooms(l) + 7); }},
        {"quad vertex past the end", "rooms",
         [](LevelData& l) {
             l.rooms[0].quads[0].vertices[2] = static_cast<uint16_t>(l.rooms[0].vertices.size());
         }},
        {"quad texture past the end", "rooms",
         [](LevelData& l) { l.rooms[1].quads[0].texture = static_cast<uint16_t>(l.objectTextures.size()); }},
        {"triangle texture past the end", "rooms",
         [](LevelData& l) {
             for (Room& r : l.rooms)
                 if (!r.triangles.empty()) r.triangles[0].texture = 0xFFFF;
         }},
        {"room sprite texture past the end", "rooms",
         [](LevelData& l) {
             l.rooms[0].sprites[0].texture = static_cast<uint16_t>(l.spriteTextures.size());
         }},
        {"mesh offset past the mesh data", "meshOffsets",
         [](LevelData& l) { l.meshOffsets.back() = static_cast<uint32_t>(l.meshData.size() * 2 + 4); }},
        {"animation to an animation past the end", "animations",
         [](LevelData& l) { l.animations[3].nextAnimation = static_cast<uint16_t>(l.animations.size()); }},
        {"animation frames past the frame data", "animations",
         [](LevelData& l) {
             l.animations.back().frameOffset = static_cast<uint32_t>(l.frameData.size() * 2);
         }},
        {"animation state changes past the end", "animations",
         [](LevelData& l) {
             l.animations[0].firstStateChange = static_cast<uint16_t>(l.stateChanges.size());
             l.animations[0].stateChangeCount = 1;
         }},
        {"animation commands past the end", "animations",
         [](LevelData& l) {
             l.animations[0].firstCommand = static_cast<uint16_t>(l.animCommands.size());
             l.animations[0].commandCount = 2;
         }},
        {"state change ranges past the end", "stateChanges",
         [](LevelData& l) { l.stateChanges.back().firstRange = static_cast<uint16_t>(l.animRanges.size()); }},
        {"range to an animation past the end", "animRanges",
         [](LevelData& l) {
             l.animRanges[0].nextAnimation = static_cast<uint16_t>(l.animations.size() + 100);
         }},
        {"model animation past the end", "models",
         [](LevelData& l) { l.models.back().animation = static_cast<uint16_t>(l.animations.size()); }},
        {"model meshes past the end", "models",
         [](LevelData& l) { l.models[0].firstMesh = static_cast<uint16_t>(l.meshOffsets.size()); }},
        {"model mesh tree past the end", "models",
         [](LevelData& l) {
             for (Model& m : l.models)
                 if (m.meshCount > 1) m.meshTree = static_cast<uint32_t>(l.meshTree.size() - 1);
         }},
        {"static mesh past the mesh offsets", "staticMeshes",
         [](LevelData& l) { l.staticMeshes[0].mesh = static_cast<uint16_t>(l.meshOffsets.size()); }},
        {"sprite sequence past the sprite textures", "spriteSequences",
         [](LevelData& l) {
             l.spriteSequences.back().firstTexture = static_cast<int16_t>(l.spriteTextures.size() - 1);
         }},
        {"animated texture past the object textures", "animTextureData",
         [](LevelData& l) { l.animTextureData.back() = static_cast<uint16_t>(l.objectTextures.size()); }},
        {"animated texture group longer than the data", "animTextureData",
         [](LevelData& l) { l.animTextureData[1] = 40; }},
        {"camera spot in a room past the end", "cameraSpots",
         [&](LevelData& l) { l.cameraSpots[0].room = static_cast<int16_t>(rooms(l)); }},
        {"item in a room past the end", "items",
         [&](LevelData& l) { l.items[3].room = static_cast<int16_t>(rooms(l) + 1); }},
        {"item in room -1", "items", [](LevelData& l) { l.items[0].room = -1; }},
        {"sound id to a sound info past the end", "soundMap",
         [](LevelData& l) { l.soundMap[7] = static_cast<int16_t>(l.soundInfos.size()); }},
        {"sound info samples past the end", "soundInfos",
         [](LevelData& l) {
             l.soundInfos.back().firstSample = static_cast<uint16_t>(l.sampleOffsets.size());
         }},
        {"sample past the sample data", "sampleOffsets",
         [](LevelData& l) { l.sampleOffsets.back() = static_cast<uint32_t>(l.sampleData.size()); }},
        // Tiles past the tile count used to wrap into the atlas's other tiles.
        {"object texture on a tile past the tile count", "objectTextures",
         [](LevelData& l) { l.objectTextures.back().tile = static_cast<uint16_t>(l.tileCount); }},
        {"sprite texture on a tile past the tile count", "spriteTextures",
         [](LevelData& l) { l.spriteTextures[0].tile = static_cast<uint16_t>(l.tileCount + 3); }},
        // Coordinates near the 32-bit limit used to overflow the camera's
        // and the player's sums with them.
        {"room at the 32-bit limit", "rooms", [](LevelData& l) { l.rooms[2].info.x = INT32_MAX - 1000; }},
        {"room grid reaching past the limit", "rooms",
         [](LevelData& l) { l.rooms[1].info.z = (1 << 24) - 2048; }},
        {"room heights at the limit", "rooms", [](LevelData& l) { l.rooms[0].info.yBottom = INT32_MAX; }},
        {"camera spot at the limit", "cameraSpots", [](LevelData& l) { l.cameraSpots[0].x = INT32_MIN; }},
        {"player deep below its room", "items", [](LevelData& l) { l.items[0].y = INT32_MAX - 10; }},
        {"item far beside its room", "items", [](LevelData& l) { l.items[4].x = -(1 << 24) - 1; }},
    };
    std::vector<Case> cases;
    for (const Damage& d : damages) {
        LevelData l = objectsLevel();
        d.apply(l);
        cases.push_back({d.label, writeLevel(l), {{d.block}}});
    }
    runAll(cases);
}

}  // namespace
