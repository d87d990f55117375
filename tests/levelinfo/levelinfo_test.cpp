/*
 * Runs the level inspector as a separate process and checks its exit code, standard output and
 * standard error. A test builds a level in memory with the kit, writes it to the working
 * directory, and passes the file's name to inspect, which returns what the run left behind. The
 * output files and several level names are reused from run to run, so the tests of this file must
 * run one after another when they share a directory. Expected numbers come from the kit calls or
 * from the in-memory level.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "level/ids.h"
#include "level/loader.h"
#include "tests/test_main.h"
#include "tools/levelkit/builder.h"
#include "tools/levelkit/character.h"
#include "tools/levelkit/mesh.h"
#include "tools/levelkit/writer.h"

namespace {

// The exit code stays -1 unless the command ended normally, so a run that never finished cannot
// pass for one of the codes 0 to 3 that the tests expect.
struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

// Runs the inspector with arguments (test-made names, no quotes inside).
Outcome inspect(const std::vector<std::string>& args) {
    // The macro must be a string literal, since it is joined to its neighbours at compile time.
    // The single quotes make the shell pass each name as one argument, even with spaces in it.
    std::string command = "'" KESTRUNE_LEVELINFO "'";
    for (const auto& a : args) command += " '" + a + "'";
    // Each run truncates both files, so nothing of the run before can leak into this one. The
    // texts are read into the Outcome before the next run replaces them.
    command += " >levelinfo.out 2>levelinfo.err";
    // system returns a wait status, not the exit code, so it has to be unpacked with the macros
    // below; a failed call also ends up as -1.
    int status = std::system(command.c_str());
    Outcome r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = fileText("levelinfo.out");
    r.err = fileText("levelinfo.err");
    return r;
}

// Two rooms of 4 by 4 sectors whose grids overlap by two sectors in x: the second starts at 2048,
// which is 2 * 1024. The tests rely on the details: room 1 is the water room, the one light is in
// room 0, and items 0 and 1 are both players without a model.
LevelData twoRooms() {
    LevelBuilder kit;
    kit.addTile(materialTile({Material::Stone}));
    kit.addObjectTexture(cellTexture(0, 0));
    RoomGrid water = boxGrid(2048, 0, 4, 4, 0, -8);
    water.flags = RoomFlagWater;
    water.ambient = 1200;
    int32_t a = kit.addRoom(boxGrid(0, 0, 4, 4, 0, -8));
    int32_t b = kit.addRoom(water);
    kit.connect(a, b);
    kit.addLight(a, 1500, -1000, 1500, 4000, 2048);
    kit.addItem(TypePlayer, a, 1500, 0, 1500);
    kit.addItem(TypePlayer, b, 3500, 0, 1500);
    kit.addSound(3, toneWave({22050, 16, 1}, 440, 0.01), 30000);
    return kit.build();
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the inspector is started on it. An existing file of that name is replaced.
void write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(LevelInfo, JsonListsEveryBlockInOrderAndEachRoom) {
    LevelData level = twoRooms();
    write("two_rooms.phd", writeLevel(level));
    Outcome r = inspect({"--json", "two_rooms.phd"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.err.empty());
    const char* keys[] = {"version",         "tiles",        "rooms",           "floorData",
                          "meshData",        "meshOffsets",  "animations",      "stateChanges",
                          "animRanges",      "animCommands", "meshTree",        "frameData",
                          "models",          "staticMeshes", "objectTextures",  "spriteTextures",
                          "spriteSequences", "cameraSpots",  "animTextureData", "items",
                          "soundInfos",      "sampleData",   "sampleOffsets",   "roomList"};
    size_t at = 0;
    for (const char* k : keys) {
        // The quotes and the colon make this match a whole key. The search starts where the last
        // key was found, so a key that appears only earlier in the output counts as missing.
        std::string key = std::string(1, '"').append(k).append("\": ");
        size_t found = r.out.find(key, at);
        ASSERT_NE(found, std::string::npos) << k << " missing or out of order";
        at = found;
    }
    EXPECT_EQ(r.out.front(), '{');
    EXPECT_NE(r.out.find("\"tiles\": 1, \"rooms\": 2, "), std::string::npos);
    EXPECT_NE(r.out.find("\"items\": 2, "), std::string::npos);  // not the 66 slots
    // The comma after the number is part of the pattern: without it a count of 12 would also match
    // 123.
    EXPECT_NE(r.out.find("\"floorData\": " + std::to_string(level.floorData.size()) + ", "),
              std::string::npos);
    EXPECT_NE(r.out.find("\"sampleData\": " + std::to_string(level.sampleData.size()) + ", "),
              std::string::npos);
    // The whole record of the water room, in order. Its yTop is -8 height steps of 256, so -2048;
    // its one portal comes from connect, and it has no lights because the only light was added to
    // room 0.
    std::string room1 = "{\"x\": 2048, \"z\": 0, \"yBottom\": 0, \"yTop\": -2048, \"vertices\": " +
                        std::to_string(level.rooms[1].vertices.size()) +
                        ", \"quads\": " + std::to_string(level.rooms[1].quads.size()) +
                        ", \"triangles\": 0, \"sprites\": 0, \"portals\": 1, \"xSectors\": 4, "
                        "\"zSectors\": 4, \"ambient\": 1200, \"lights\": 0, \"statics\": 0, "
                        "\"flags\": 1}";
    EXPECT_NE(r.out.find(room1), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"lights\": 1"), std::string::npos);
    // The last 28 characters are exactly this ending with its newline, so nothing may follow the
    // goal. The level sets no goal, which shows as -1.
    EXPECT_EQ(r.out.substr(r.out.size() - 28), "\"keyHoles\": [], \"goal\": -1}\n");

    Outcome text = inspect({"two_rooms.phd"});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_NE(text.out.find("2 rooms"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("2 items"), std::string::npos);
    EXPECT_NE(text.out.find("water"), std::string::npos);
}

TEST(LevelInfo, DamagedAndMissingFilesFailWithTheLoadersLine) {
    LevelData level = twoRooms();
    std::vector<uint8_t> bytes = writeLevel(level);
    // Half of the bytes: the file starts well and ends too early.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
    LevelData bad = level;
    // The level has rooms 0 and 1 only, so this file has its full length but a portal that leads
    // nowhere.
    bad.rooms[0].portals[0].adjoiningRoom = 40;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {{"cut.phd", cut}, {"bad_portal.phd", writeLevel(bad)}};
    for (const auto& c : cases) {
        write(c.name, c.bytes);
        // The same bytes are loaded here in the test's own process to obtain the error. The
        // expected line is then made by formatLevelError, so a change of the loader's wording does
        // not break this test, while a difference between loader and inspector does.
        Reader reader = memoryReader(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
        LevelData l;
        LevelError error;
        ASSERT_FALSE(loadLevel(l, reader, error)) << c.name;
        // With or without --json, a failed load must leave standard output empty, so a program
        // reading it never gets half a report.
        for (bool json : {false, true}) {
            Outcome r = json ? inspect({"--json", c.name}) : inspect({c.name});
            EXPECT_EQ(r.exitCode, 1) << c.name;
            EXPECT_EQ(r.err, formatLevelError(c.name, error) + "\n");
            EXPECT_TRUE(r.out.empty()) << c.name;
        }
    }
    Outcome missing = inspect({"no_such_level.phd"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "Kestrune: no_such_level.phd: the file cannot be opened (no such file)\n");
}

// --check: exit 0 and nothing said for a level that plays as meant, 3 with
// one line per warning (the file, the record, what is wrong), 1 for a level
// that does not load.
TEST(LevelInfo, CheckSaysWhatWillNotPlayInItsExitCode) {
    LevelData level = twoRooms();
    // The character is what separates this level from the bodiless one below; both have the same
    // rooms and the same two player items.
    ASSERT_TRUE(addCharacter(level));
    write("plays.phd", writeLevel(level));
    Outcome plays = inspect({"--check", "plays.phd"});
    EXPECT_EQ(plays.exitCode, 0) << plays.out;
    EXPECT_TRUE(plays.out.empty());
    EXPECT_TRUE(plays.err.empty());

    write("bodiless.phd", writeLevel(twoRooms()));  // players, and no model for them
    Outcome warned = inspect({"--check", "bodiless.phd"});
    EXPECT_EQ(warned.exitCode, 3);
    // One line for each of the two player items, on standard output: warnings are the result of
    // the check, while standard error is kept for a level that does not load.
    EXPECT_EQ(warned.out,
              "bodiless.phd: item 0 (type 0): is the player, but no model has id 0: the game has no body or "
              "animations for it\n"
              "bodiless.phd: item 1 (type 0): is the player, but no model has id 0: the game has no body or "
              "animations for it\n");
    EXPECT_TRUE(warned.err.empty());

    std::vector<uint8_t> bytes = writeLevel(level);
    // With only 100 bytes the load fails before any check can be made, so the code is 1 and not 3.
    write("cut.phd", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 100));
    Outcome cut = inspect({"--check", "cut.phd"});
    EXPECT_EQ(cut.exitCode, 1);
    EXPECT_TRUE(cut.out.empty());
    EXPECT_NE(cut.err.find("cut.phd"), std::string::npos);

    Outcome help = inspect({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // rfind with position 0 can match only at the very start, so this tests that the text begins
    // with the usage line.
    EXPECT_EQ(help.out.rfind("usage: kestrune-levelinfo", 0), 0u);
}

// A model of one still frame with the given box (min x, max x, min y, max y,
// min z, max z).
ModelSpec stillModel(uint32_t type, std::initializer_list<int16_t> box) {
    ModelSpec m;
    m.id = type;
    KeyFrame k;
    // The list must hold exactly six values: copy does not compare its length with the box, and
    // the corners below read indices 0 to 5.
    std::copy(box.begin(), box.end(), k.box);
    // The box stores its bounds in pairs by axis, so the even indices are the lowest corner and
    // the odd ones the highest. The mesh thereby fills the box exactly.
    m.meshes = {boxMesh({k.box[0], k.box[2], k.box[4]}, {k.box[1], k.box[3], k.box[5]})};
    AnimationSpec still;
    still.frames = {k};
    m.animations = {still};
    return m;
}

// Of four items only item 2 may be listed. Type 10 has a model and a box but is not solid, and
// type 58 has no model to take a box from.
TEST(LevelInfo, ListsTheObjectsSolidForThePlayerWithTheirBoxes) {
    LevelBuilder kit;
    kit.addTile(materialTile({Material::Stone}));
    kit.addObjectTexture(cellTexture(0, 0));
    kit.addRoom(boxGrid(0, 0, 4, 4, 0, -8));
    kit.addModel(stillModel(57, {-512, 512, -2048, 0, -48, 48}));   // a door
    kit.addModel(stillModel(10, {-100, 100, -100, 0, -100, 100}));  // looping scenery
    kit.addItem(TypePlayer, 0, 1500, 0, 1500);
    kit.addItem(10, 0, 1000, 0, 1000);
    // 16384 is a quarter of the 65536 units of a full turn, so the box's x and z extents change
    // places. Around x 2048 the half width 48 gives 2000 to 2096, and around z 3000 the half width
    // 512 gives 2488 to 3512.
    kit.addItem(57, 0, 2048, 0, 3000, 16384);  // turned a quarter: across x
    kit.addItem(58, 0, 2048, 0, 1000);         // a world object without a model
    write("solid.phd", writeLevel(kit.build()));

    Outcome text = inspect({"solid.phd"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("  solid for the player: 1 object\n"
                            "    item 2: type 57 in room 0, x 2000 to 2096, y -2048 to 0, z 2488 to 3512\n"),
              std::string::npos)
        << text.out;
    Outcome json = inspect({"--json", "solid.phd"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    // The order differs from the text form: first the three minima x, y, z, then the three maxima.
    EXPECT_NE(json.out.find(", \"solidObjects\": [{\"index\": 2, \"type\": 57, \"room\": 0, "
                            "\"box\": [2000, -2048, 2488, 2096, 0, 3512]}], "),
              std::string::npos)
        << json.out;

    // A level without any lists none.
    write("two_rooms.phd", writeLevel(twoRooms()));
    EXPECT_EQ(inspect({"two_rooms.phd"}).out.find("solid"), std::string::npos);
    // The key stays in the JSON with an empty list, while the text form leaves the whole section
    // out.
    EXPECT_NE(inspect({"--json", "two_rooms.phd"}).out.find("\"solidObjects\": [], "), std::string::npos);
}

TEST(LevelInfo, BadArgumentsPrintUsage) {
    // The file exists and loads, so the cases that name it can fail only because of their
    // arguments.
    write("two_rooms.phd", writeLevel(twoRooms()));
    // In turn: nothing at all, an option without a file, an unknown option, two files, an option
    // given twice, and two options that exclude each other.
    const std::vector<std::string> cases[] = {{},
                                              {"--json"},
                                              {"--yaml", "two_rooms.phd"},
                                              {"two_rooms.phd", "two_rooms.phd"},
                                              {"--json", "--json", "two_rooms.phd"},
                                              {"--check", "--json", "two_rooms.phd"}};
    for (const auto& args : cases) {
        Outcome r = inspect(args);
        EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(args);
        // After a mistake the usage goes to standard error with code 2; when asked for with --help
        // it goes to standard output with code 0.
        EXPECT_EQ(r.err, "usage: kestrune-levelinfo [--json | --check] FILE\n");
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(LevelInfo, HelpAndVersionAnswerOnStandardOutput) {
    Outcome version = inspect({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "kestrune-levelinfo " KESTRUNE_VERSION "\n");
    EXPECT_TRUE(version.err.empty());
    // Even beside a file: the answer, not the level.
    Outcome help = inspect({"no_such_level.phd", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("usage: kestrune-levelinfo [--json | --check] FILE\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("Exit code"), std::string::npos);
    EXPECT_TRUE(help.err.empty());
}

TEST(LevelInfo, ListsTheKeyHolesWithTheirKeysAndTheGoal) {
    LevelBuilder kit;
    kit.addTile(materialTile({Material::Stone}));
    kit.addObjectTexture(cellTexture(0, 0));
    kit.addRoom(boxGrid(0, 0, 4, 4, 0, -8));
    kit.addItem(TypePlayer, 0, 1500, 0, 1500);
    kit.addItem(TypeKeyHole, 0, 2048, 0, 1000);
    kit.addItem(TypeKey, 0, 1000, 0, 2000);
    kit.addItem(TypeKey, 0, 2000, 0, 2000);
    // setGoal takes the index that addItem returns. This is the fifth item, so the goal is
    // reported as item 4.
    kit.setGoal(kit.addItem(TypeGem, 0, 2500, 0, 2500));
    write("keys.phd", writeLevel(kit.build()));
    Outcome text = inspect({"keys.phd"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    // Both keys are listed because the hole is matched to items by type, here 137 to 129, and not
    // to one particular item.
    EXPECT_NE(text.out.find("  key holes: 1\n"
                            "    item 1: type 137 takes a key of type 129 (items 2, 3)\n"
                            "  goal: item 4 (type 84): collecting it ends the level\n"),
              std::string::npos)
        << text.out;
    Outcome json = inspect({"--json", "keys.phd"});
    EXPECT_NE(
        json.out.find("\"keyHoles\": [{\"index\": 1, \"type\": 137, \"keyType\": 129, \"keys\": [2, 3]}], "
                      "\"goal\": 4}"),
        std::string::npos)
        << json.out;

    // Without a key of its type in the level it opens with action alone.
    kit.level.items[2].type = kit.level.items[3].type = TypeGem;
    // The same kit is built a second time and picks up the types changed directly in its level.
    // Items 2 and 3 keep their places but are gems now, so no item of type 129 is left.
    write("keys.phd", writeLevel(kit.build()));
    EXPECT_NE(inspect({"keys.phd"})
                  .out.find("    item 1: type 137 takes a key of type 129, which no item of the "
                            "level is: it opens with action alone\n"),
              std::string::npos);
}

}  // namespace
