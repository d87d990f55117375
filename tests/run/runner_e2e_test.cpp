// kestrune-run driven as a level author drives it, on a levelkit level with
// the character: where the player went, that a script gives the same trace
// twice, and that pictures and sound come out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "level/fixed_point.h"
#include "level/floor.h"
#include "level/ids.h"
#include "tools/levelkit/builder.h"
#include "tools/levelkit/character.h"
#include "tools/levelkit/texture.h"
#include "tools/levelkit/wave.h"
#include "tools/levelkit/writer.h"
#include "tools/oggenc/oggenc.h"

#include "tests/stb_image.h"
#include "tests/test_main.h"

namespace {

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A textured hall of 10 x 20 sectors with the character near its -z end,
// facing +z.
LevelData hall() {
    LevelBuilder b;
    b.setPalette(kitPalette());
    int32_t tile = b.addTile(materialTile({Material::Stone, Material::Brick}));
    int32_t stone = b.addObjectTexture(cellTexture(static_cast<uint16_t>(tile), 0));
    int32_t brick = b.addObjectTexture(cellTexture(static_cast<uint16_t>(tile), 1));
    RoomGrid g = boxGrid(0, 0, 10, 20, 0, -12);
    g.floorTexture = static_cast<uint16_t>(stone);
    g.ceilingTexture = static_cast<uint16_t>(stone);
    g.wallTexture = static_cast<uint16_t>(brick);
    g.light = 1000;
    int32_t room = b.addRoom(g);
    b.addLight(room, 5 * 1024, -1024, 6 * 1024, 6000, 8192);
    b.addItem(TypePlayer, room, 5 * 1024 + 512, 0, 2 * 1024 + 512, 0);
    LevelData level = b.build();
    EXPECT_TRUE(addCharacter(level));
    return level;
}

struct RunResult {
    int status = -1;
    std::vector<std::string> trace;
};

class Runner : public ::testing::Test {
protected:
    void SetUp() override {
        folder = ::testing::TempDir() + "runner_e2e_" + std::to_string(::getpid());
        std::system(("mkdir -p " + folder).c_str());
        level = hall();
        ASSERT_TRUE(saveLevel(level, folder + "/LEVEL2_DEMO.PHD"));
    }
    void TearDown() override { std::system(("rm -rf " + folder).c_str()); }

    RunResult run(const std::string& args) {
        RunResult r;
        // The system's GL driver keeps blocks until exit and unloads its code
        // first, so leaks are checked only in runs that draw nothing.
        bool draws = args.find("--no-render") == std::string::npos;
        std::string command = "cd " + folder + " && " + (draws ? "ASAN_OPTIONS=detect_leaks=0 " : "") +
                              KESTRUNE_RUN_PATH " " + args + " --trace trace.jsonl > out.txt 2>&1";
        r.status = std::system(command.c_str());
        std::istringstream lines(fileText(folder + "/trace.jsonl"));
        for (std::string line; std::getline(lines, line);) r.trace.push_back(line);
        return r;
    }

    std::string folder;
    LevelData level;
};

// The number after "key": in a trace line (the first one).
double field(const std::string& line, const std::string& key, int index = 0) {
    size_t at = line.find("\"" + key + "\":");
    EXPECT_NE(at, std::string::npos) << key;
    at += key.size() + 3;
    if (line[at] == '[') {
        ++at;
        for (int i = 0; i < index; ++i) at = line.find(',', at) + 1;
    }
    return std::atof(line.c_str() + at);
}

TEST_F(Runner, RunningForwardMovesAlongZAtTheRunSpeed) {
    writeFile(folder + "/forward.txt", "1 +KeyW\n");
    RunResult r = run("--no-render --turns 60 --input forward.txt");
    ASSERT_EQ(r.status, 0) << fileText(folder + "/out.txt");
    ASSERT_EQ(r.trace.size(), 60u);

    // Over the turns spent in the run state, the player covers what the
    // running animation's speed says: units per 30-Hz frame, 33 ms a turn.
    double covered = 0, predicted = 0;
    for (size_t i = 1; i < r.trace.size(); ++i) {
        const std::string& a = r.trace[i - 1];
        const std::string& b = r.trace[i];
        if (field(a, "state") != double{StateRun} || field(b, "state") != double{StateRun}) continue;
        if (field(a, "anim") != field(b, "anim")) continue;
        const Animation& anim = level.animations[static_cast<size_t>(field(b, "anim"))];
        double speed = fixedToFloat(anim.speed);
        covered += field(b, "pos", 2) - field(a, "pos", 2);
        predicted += speed * 30 * 0.033;
        EXPECT_NEAR(field(b, "pos", 0), field(a, "pos", 0), 1.0) << "runs straight along +z";
    }
    ASSERT_GT(predicted, 1000.0) << "the player ran for a while";
    EXPECT_NEAR(covered, predicted, predicted * 0.1);
}

// Two halls joined end to end: the player runs from the first into the second.
LevelData twoHalls() {
    LevelBuilder b;
    b.setPalette(kitPalette());
    int32_t tile = b.addTile(materialTile({Material::Stone}));
    b.addObjectTexture(cellTexture(static_cast<uint16_t>(tile), 0));
    int32_t first = b.addRoom(boxGrid(0, 0, 6, 10, 0, -8));
    int32_t second = b.addRoom(boxGrid(0, 8 * 1024, 6, 10, 0, -8));
    EXPECT_GT(b.connect(first, second), 0);
    b.addItem(TypePlayer, first, 3 * 1024 + 512, 0, 2 * 1024 + 512, 0);
    LevelData level = b.build();
    EXPECT_TRUE(addCharacter(level));
    return level;
}

TEST_F(Runner, CameraFollowsThroughTheRoomsWithoutEnteringWalls) {
    level = twoHalls();
    ASSERT_TRUE(saveLevel(level, folder + "/LEVEL2_DEMO.PHD"));
    // Run into the second hall, turn, run into its walls, orbit with the mouse.
    writeFile(folder + "/tour.txt",
              "1 +KeyW\n230 +KeyA\n260 -KeyA\n320 mouse 100 100\n321 +MouseRight\n"
              "322 mouse 400 120\n340 mouse 700 60\n360 -MouseRight\n390 -KeyW\n");
    RunResult r = run("--no-render --turns 420 --input tour.txt");
    ASSERT_EQ(r.status, 0) << fileText(folder + "/out.txt");
    bool reachedSecond = false;
    for (const std::string& line : r.trace) {
        size_t at = line.find("\"camera\":");
        ASSERT_NE(at, std::string::npos);
        std::string camera = line.substr(at);
        vec3 eye{static_cast<float>(field(camera, "pos", 0)), static_cast<float>(field(camera, "pos", 1)),
                 static_cast<float>(field(camera, "pos", 2))};
        int32_t room = static_cast<int32_t>(field(camera, "room"));
        ASSERT_TRUE(room == 0 || room == 1) << line;
        const Room& where = level.rooms[static_cast<size_t>(room)];
        int32_t x = static_cast<int32_t>(eye.x), z = static_cast<int32_t>(eye.z);
        int32_t dx = 0, dz = 0;
        const Sector* sector = findSector(level, room, x, z, dx, dz);
        EXPECT_NE(sector->floor, -127) << "the eye is inside a wall sector: " << line;
        EXPECT_GE(x, where.info.x) << line;
        EXPECT_LE(x, where.info.x + where.xSectors * 1024) << line;
        EXPECT_GE(z, where.info.z) << line;
        EXPECT_LE(z, where.info.z + where.zSectors * 1024) << line;
        FloorSample s;
        sampleFloor(level, room, x, z, s, false, NoRoom);
        EXPECT_GE(eye.y, s.ceiling) << line;
        EXPECT_LE(eye.y, s.floor) << line;
        reachedSecond = reachedSecond || field(line, "room") == 1;
    }
    EXPECT_TRUE(reachedSecond) << "the player ran into the second hall";
}

TEST_F(Runner, TheSameScriptGivesTheSameTrace) {
    writeFile(folder + "/walk.txt", "1 +KeyW\n20 +KeyA\n30 -KeyA\n35 +KeySpace\n40 -KeySpace\n");
    RunResult a = run("--no-render --turns 80 --input walk.txt");
    RunResult b = run("--no-render --turns 80 --input walk.txt");
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(a.trace, b.trace);
    EXPECT_NE(a.trace.front(), a.trace.back());
}

TEST_F(Runner, ScreenshotIsAPictureOfTheRequestedSize) {
    RunResult r = run(
        "--turns 10 --size 320x180 --screenshot shot.png --screenshot-every 5 --screenshot-dir .");
    ASSERT_EQ(r.status, 0) << fileText(folder + "/out.txt");
    for (const char* name : {"shot.png", "turn-000005.png", "turn-000010.png"}) {
        int w = 0, h = 0, n = 0;
        unsigned char* pixels = stbi_load((folder + "/" + name).c_str(), &w, &h, &n, 4);
        ASSERT_NE(pixels, nullptr) << name;
        EXPECT_EQ(w, 320);
        EXPECT_EQ(h, 180);
        bool varied = false;
        for (int i = 4; i < w * h * 4 && !varied; i += 4) varied = std::memcmp(pixels, pixels + i, 3) != 0;
        EXPECT_TRUE(varied) << name << " is all one colour";
        stbi_image_free(pixels);
    }
}

TEST_F(Runner, RecordedSoundHoldsTheMusic) {
    std::vector<int16_t> tone = synthesiseTone(44100 * 2, 44100, 440.0f, 0.5f);
    std::vector<uint8_t> ogg;
    std::string message;
    ASSERT_TRUE(encodeOggVorbis(tone.data(), 44100 * 2, 2, 44100, 0.3f, ogg, message)) << message;
    writeFile(folder + "/05.ogg", std::string(ogg.begin(), ogg.end()));

    RunResult r = run("--no-render --turns 30 --audio-out sound.wav");
    ASSERT_EQ(r.status, 0) << fileText(folder + "/out.txt");
    std::string wav = fileText(folder + "/sound.wav");
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 4), "WAVE");
    // 30 turns of 33 ms, mixed a whole 2304-frame buffer at a time.
    int64_t buffers = (990 * 44100 + 2304 * 1000 - 1) / (2304 * 1000);
    EXPECT_EQ(wav.size(), 44u + static_cast<size_t>(buffers) * 2304 * 4);
    bool sound = false;
    for (size_t i = 44; i + 1 < wav.size() && !sound; i += 2) sound = wav[i] != 0 || wav[i + 1] != 0;
    EXPECT_TRUE(sound);
}

// Footsteps are the level's sound 0 (the character's runs and walks play it
// at each foot contact), placed in the world where the player is.
TEST_F(Runner, RecordedSoundMixesTheLevelsSoundsInWhenTheyHappen) {
    LevelBuilder b;
    b.setPalette(kitPalette());
    int32_t tile = b.addTile(materialTile({Material::Stone}));
    b.addObjectTexture(cellTexture(static_cast<uint16_t>(tile), 0));
    int32_t room = b.addRoom(boxGrid(0, 0, 6, 20, 0, -8));
    b.addItem(TypePlayer, room, 3 * 1024 + 512, 0, 2 * 1024 + 512, 0);
    b.addSound(0, toneWave({22050, 16, 1}, 880.0, 0.1, 0.8), 65535);
    level = b.build();
    ASSERT_TRUE(addCharacter(level));
    ASSERT_TRUE(saveLevel(level, folder + "/LEVEL2_DEMO.PHD"));

    writeFile(folder + "/still.txt", "# nothing pressed\n");
    writeFile(folder + "/run.txt", "15 +KeyW\n");
    ASSERT_EQ(run("--no-render --turns 60 --input still.txt --audio-out still.wav").status, 0);
    RunResult running = run("--no-render --turns 60 --input run.txt --audio-out run.wav");
    ASSERT_EQ(running.status, 0);
    std::string still = fileText(folder + "/still.wav"), ran = fileText(folder + "/run.wav");
    ASSERT_EQ(still.size(), ran.size());

    // Standing still the level is silent; running, footsteps sound, and only
    // after the run has started (15 turns of 33 ms, about 21800 frames).
    auto firstSound = [](const std::string& wav) {
        for (size_t i = 44; i + 1 < wav.size(); i += 2)
            if (wav[i] != 0 || wav[i + 1] != 0) return static_cast<int64_t>((i - 44) / 4);
        return int64_t{-1};
    };
    EXPECT_EQ(firstSound(still), -1);
    int64_t first = firstSound(ran);
    EXPECT_GT(first, 15 * 33 * 441 / 10);
    EXPECT_LT(first, 60 * 33 * 441 / 10);
    bool channelsSeen = false;
    for (const std::string& line : running.trace) channelsSeen = channelsSeen || field(line, "channels") > 0;
    EXPECT_TRUE(channelsSeen);

    // Without a recording the mixer runs all the same: a long run keeps only
    // the few footsteps that are sounding, never the 32 that would fill the table.
    RunResult silent = run("--no-render --turns 240 --input run.txt");
    ASSERT_EQ(silent.status, 0);
    double most = 0;
    for (const std::string& line : silent.trace) most = std::max(most, field(line, "channels"));
    EXPECT_GT(most, 0);
    EXPECT_LE(most, 4);
}

}  // namespace

namespace {

// The runner finds the music where the game does: beside the level.
TEST_F(Runner, TheMusicIsTakenFromBesideTheLevel) {
    std::vector<int16_t> tone = synthesiseTone(44100, 44100, 440.0f, 0.5f);
    std::vector<uint8_t> ogg;
    std::string message;
    ASSERT_TRUE(encodeOggVorbis(tone.data(), 44100, 2, 44100, 0.3f, ogg, message)) << message;
    std::system(("mkdir -p " + folder + "/mine").c_str());
    ASSERT_TRUE(saveLevel(level, folder + "/mine/LEVEL2_DEMO.PHD"));

    // Only in the folder the runner starts in: not beside the level, so not played.
    writeFile(folder + "/05.ogg", std::string(ogg.begin(), ogg.end()));
    RunResult r = run("--no-render --turns 3 --level mine/LEVEL2_DEMO.PHD");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(field(r.trace.back(), "channels"), 0);
    EXPECT_NE(fileText(folder + "/out.txt").find("no music: cannot open " + folder + "/mine/05.ogg"),
              std::string::npos)
        << fileText(folder + "/out.txt");

    writeFile(folder + "/mine/05.ogg", std::string(ogg.begin(), ogg.end()));
    r = run("--no-render --turns 3 --level mine/LEVEL2_DEMO.PHD");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(field(r.trace.back(), "channels"), 1);
    EXPECT_EQ(fileText(folder + "/out.txt"), "");
}

// The pixels of a picture the runner wrote, empty when there is none.
std::vector<unsigned char> picture(const std::string& path, int& w, int& h) {
    int n = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 3);
    if (!pixels) return {};
    std::vector<unsigned char> out(pixels, pixels + static_cast<size_t>(w) * h * 3);
    stbi_image_free(pixels);
    return out;
}

TEST_F(Runner, AViewIsOnePictureFromTheRoomsMiddleOrACameraSpot) {
    level.cameraSpots.push_back({1024 + 256, -2048, 18 * 1024, 0, 0});  // a corner at the far end
    ASSERT_TRUE(saveLevel(level, folder + "/LEVEL2_DEMO.PHD"));
    auto view = [&](const std::string& args) {
        return std::system(("cd " + folder + " && ASAN_OPTIONS=detect_leaks=0 " KESTRUNE_RUN_PATH " " + args +
                            " > out.txt 2>&1")
                               .c_str());
    };
    ASSERT_EQ(view("--view 0 --size 160x90"), 0) << fileText(folder + "/out.txt");
    EXPECT_EQ(fileText(folder + "/out.txt"), "wrote room-0.png\n");
    ASSERT_EQ(view("--view-spot 0 --size 160x90 --screenshot spot.png"), 0) << fileText(folder + "/out.txt");
    int w = 0, h = 0;
    std::vector<unsigned char> middle = picture(folder + "/room-0.png", w, h);
    ASSERT_FALSE(middle.empty());
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 90);
    std::vector<unsigned char> corner = picture(folder + "/spot.png", w, h);
    ASSERT_EQ(corner.size(), middle.size());
    EXPECT_NE(corner, middle) << "the spot looks from elsewhere";
    // The hall is drawn: the picture is not all black.
    EXPECT_NE(std::count(middle.begin(), middle.end(), 0), static_cast<std::ptrdiff_t>(middle.size()));

    // A room or spot the level does not have is a bad argument, and no picture.
    EXPECT_EQ(WEXITSTATUS(view("--view 4 --size 16x9")), 2);
    EXPECT_EQ(fileText(folder + "/out.txt"), "kestrune-run: --view 4: the level has 1 room (0 to 0)\n");
    EXPECT_EQ(WEXITSTATUS(view("--view-spot 1 --size 16x9")), 2);
    EXPECT_EQ(fileText(folder + "/out.txt"),
              "kestrune-run: --view-spot 1: the level has 1 camera spot (0 to 0)\n");
    EXPECT_TRUE(fileText(folder + "/room-4.png").empty());
}

}  // namespace
