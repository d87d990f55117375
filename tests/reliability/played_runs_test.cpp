// Levels that load always play. Each case is something that once crashed,
// overflowed or hung one of the programs with a level that loads, a file, an
// input value or the clock, made into a run of both programs as a user would
// start them: it must end in a played run (exit 0) or in a refusal of one
// line (exit 1), never with a crash, a hang or a sanitizer report.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/world_builder.h"
#include "camera/camera.h"
#include "core/frame_state.h"
#include "level/ids.h"
#include "render/room_walk.h"
#include "tests/reliability/levels.h"
#include "tests/reliability/program_run.h"
#include "tests/test_main.h"
#include "tools/levelkit/builder.h"
#include "tools/levelkit/texture.h"
#include "tools/levelkit/writer.h"

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What a run said beyond the line on its music: these levels come without.
std::vector<std::string> saidBesidesMusic(const std::string& text) {
    std::vector<std::string> lines;
    for (const std::string& line : linesOf(text))
        if (line.rfind("Kestrune: no music:", 0) != 0) lines.push_back(line);
    return lines;
}

// A sanitizer report has exit codes of its own, so it cannot pass for 0 or 1.
const char* const Sanitizers = "ASAN_OPTIONS=exitcode=86 UBSAN_OPTIONS=exitcode=87:halt_on_error=1 ";
const char* const NoLeakCheck = "ASAN_OPTIONS=exitcode=86:detect_leaks=0 ";
const char* const Offscreen = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ";

// Files that are no file to read, made under the name F.
struct NoFile {
    const char* label;
    const char* make;  // shell command run in the folder
    const char* reason;
};
const NoFile NoFiles[] = {
    {"missing", "true", "no such file"},
    {"a directory", "mkdir F", "is a directory"},
    {"a FIFO", "mkfifo F", "not a regular file"},
    {"a device", "ln -s /dev/zero F", "not a regular file"},
    // Sparse: 2 GiB and a little, without the disk space.
    {"over 2 GiB", "truncate -s 2147483700 F", "larger than 1 GiB"},
    {"unreadable", "touch F && chmod 000 F", "permission denied"},
};

class PlayedRuns : public ::testing::Test {
protected:
    void SetUp() override {
        folder = ::testing::TempDir() + "played_" + std::to_string(::getpid());
        std::system(("rm -rf " + folder + " && mkdir -p " + folder).c_str());
    }
    void TearDown() override {
        ::chmod((folder + "/LEVEL2_DEMO.PHD").c_str(), 0644);
        if (!HasFailure()) std::system(("rm -rf " + folder).c_str());
    }

    void save(const LevelData& level) { ASSERT_TRUE(saveLevel(level, folder + "/LEVEL2_DEMO.PHD")); }

    Outcome run(const std::string& command) { return runIn(folder, command); }
    // The system's GL driver keeps blocks until exit, so leaks are checked
    // only in runs that draw nothing.
    Outcome runner(const std::string& args) {
        bool draws = args.find("--no-render") == std::string::npos;
        return run(std::string(Sanitizers) + (draws ? NoLeakCheck : "") +
                   "timeout 120 " KESTRUNE_RUN_PATH " " + args);
    }
    // The game plays a level that loads until its window closes: a few
    // seconds of it stand for a played run.
    Outcome game(int seconds) {
        return run(std::string(Sanitizers) + NoLeakCheck + Offscreen + "timeout " + std::to_string(seconds) +
                   " " KESTRUNE_GAME_PATH);
    }
    std::vector<std::string> trace(const std::string& args) {
        Outcome o = runner("--no-render --trace trace.jsonl " + args);
        EXPECT_EQ(o.status, 0) << o.output;
        return linesOf(fileText(folder + "/trace.jsonl"));
    }

    // A command of the cases below: the runner's arguments when it starts
    // with "--", else a tool's whole command line.
    Outcome either(const std::string& command) {
        return command.rfind("--", 0) == 0 ? runner(command) : run(std::string(Sanitizers) + command);
    }

    // Makes the file kind under name in the folder; false when it cannot
    // stand for itself here (permissions do not hold the superuser back).
    bool make(const NoFile& kind, const std::string& name);

    static void expectClean(const Outcome& o) {
        EXPECT_EQ(o.output.find("Sanitizer"), std::string::npos) << o.output;
        EXPECT_EQ(o.output.find("runtime error"), std::string::npos) << o.output;
    }

    std::string folder;
};

bool PlayedRuns::make(const NoFile& kind, const std::string& name) {
    if (std::string(kind.reason) == "permission denied" && ::geteuid() == 0) return false;
    std::string command = kind.make;
    for (size_t at = command.find('F'); at != std::string::npos; at = command.find('F', at + name.size()))
        command.replace(at, 1, name);
    ::chmod((folder + "/" + name).c_str(), 0644);
    std::system(("cd " + folder + " && rm -rf " + name + " && " + command).c_str());
    return true;
}

// The level of the level kit's own example: a room and a player Item, but
// no model for the player.
LevelData playerWithoutModel() {
    LevelBuilder kit;
    kit.addTile(materialTile({Material::Stone, Material::Brick}));
    int stone = kit.addObjectTexture(cellTexture(0, 0));
    int brick = kit.addObjectTexture(cellTexture(0, 1));
    RoomGrid hall = boxGrid(0, 0, 6, 4, 0, -12);
    hall.floorTexture = hall.ceilingTexture = static_cast<uint16_t>(stone);
    hall.wallTexture = static_cast<uint16_t>(brick);
    int a = kit.addRoom(hall);
    kit.addItem(TypePlayer, a, 1536, 0, 1536);
    return kit.build();
}

TEST_F(PlayedRuns, APlayerWithoutAModelIsLeftOutWithOneLineAndTheLevelPlays) {
    save(playerWithoutModel());
    const std::string line =
        "Kestrune: LEVEL2_DEMO.PHD: item 0 is the player, but no model has its type 0; the player is left out";
    for (const char* args : {"--no-render --turns 60", "--turns 30"}) {
        SCOPED_TRACE(args);
        Outcome o = runner(args);
        EXPECT_EQ(o.status, 0) << o.output;
        EXPECT_EQ(saidBesidesMusic(o.output), std::vector<std::string>{line});
    }
    Outcome o = game(4);
    EXPECT_EQ(o.status, 124) << o.output;  // still playing when stopped
    EXPECT_NE(o.output.find(line), std::string::npos) << o.output;
    expectClean(o);
}

// An Item outside the grid of the room it names used to leave the player in
// no room at all: it is moved to the room that holds it, and a player that
// no room holds is left out with one line.
TEST_F(PlayedRuns, AnItemOutsideItsRoomIsMovedToTheRoomHoldingItOrThePlayerIsLeftOut) {
    LevelData level = objectsLevel();
    level.items[0].x = 10 * 1024 + 512;  // over the side room, still naming the hall
    std::vector<uint8_t> bytes = writeLevel(level);
    Reader reader = memoryReader(bytes.data(), static_cast<int32_t>(bytes.size()));
    LevelError error;
    std::unique_ptr<World> w = buildWorld(reader, WorldOptions{false}, error);
    ASSERT_TRUE(w) << error.detail;
    EXPECT_EQ(w->level.items[0].room, 1);
    EXPECT_NE(w->player, nullptr);
    w.reset();
    save(level);
    Outcome moved = runner("--no-render --turns 60");
    EXPECT_EQ(moved.status, 0) << moved.output;
    EXPECT_EQ(saidBesidesMusic(moved.output), std::vector<std::string>{});

    level.items[0].x = -5000;  // beside every room
    save(level);
    Outcome o = runner("--no-render --turns 60");
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_EQ(
        saidBesidesMusic(o.output),
        std::vector<std::string>{"Kestrune: LEVEL2_DEMO.PHD: item 0 is the player, but it lies at (-5000, 0, "
                                 "1536) outside every room; the player is left out"});
}

// Three rooms in the same place, each with one portal to the next, all the
// same opening: the frustum clipped to it is the frustum clipped to it again,
// so only the rooms already on the path can end the walk.
LevelData portalCycle() {
    LevelData level = hallLevel();
    Room copy = level.rooms[0];
    level.rooms.push_back(copy);
    level.rooms.push_back(copy);
    for (uint16_t r = 0; r < 3; ++r) {
        Portal p;
        p.adjoiningRoom = static_cast<uint16_t>((r + 1) % 3);
        p.normal = {0, 0, -1};  // seen from the -z side, where the player starts
        // Corners clockwise as seen from there (x to the right, y down).
        p.vertices[0] = {5 * 1024, -3072, 8 * 1024};
        p.vertices[1] = {5 * 1024, 0, 8 * 1024};
        p.vertices[2] = {1024, 0, 8 * 1024};
        p.vertices[3] = {1024, -3072, 8 * 1024};
        level.rooms[r].portals.push_back(p);
    }
    return level;
}

TEST_F(PlayedRuns, PortalsInACircleEndTheRoomWalkAtTheRoomsAlreadyOnThePath) {
    LevelData level = portalCycle();
    std::vector<uint8_t> bytes = writeLevel(level);
    Reader reader = memoryReader(bytes.data(), static_cast<int32_t>(bytes.size()));
    LevelError error;
    std::unique_ptr<World> w = buildWorld(reader, WorldOptions{false}, error);
    ASSERT_TRUE(w) << error.detail;
    windowWidth = 1280;
    windowHeight = 720;
    for (int i = 0; i < 60; ++i) {
        frameStep = 1.0f / 30.0f;
        w->updateActors();
    }
    Camera* camera = worldCamera(*w);
    camera->setupView();
    std::vector<int32_t> visited;
    RoomWalk walk(w->level, [&](int32_t room, const Frustum&) { visited.push_back(room); });
    walk.run(camera->frustum, camera->getRoom());
    // Every portal stays open all the way round; the walk stops where the
    // circle closes instead of going round it for ever.
    EXPECT_EQ(visited, (std::vector<int32_t>{0, 1, 2}));

    save(level);
    for (const char* args : {"--turns 30", "--no-render --turns 30"}) {
        Outcome o = runner(args);
        EXPECT_EQ(o.status, 0) << args << ": " << o.output;
        EXPECT_EQ(saidBesidesMusic(o.output), std::vector<std::string>{}) << args;
    }
}

// Input no device produces, from the runner's script: the stick reads
// centred and the mouse is ignored, so the run is the one without them.
TEST_F(PlayedRuns, StickAndMouseValuesThatAreNotNumbersInRangeChangeNothing) {
    save(hallLevel());
    std::ofstream(folder + "/plain.txt") << "1 +KeyW\n5 +MouseRight\n40 -KeyW\n";
    std::ofstream(folder + "/odd.txt") << "1 +KeyW\n5 +MouseRight\n"
                                          "6 stick nan nan\n8 mouse nan 100\n10 mouse inf -inf\n"
                                          "12 stick inf 0\n14 mouse 1e9 5\n16 stick 1.5 -3\n"
                                          "18 stick -nan 0.5\n40 -KeyW\n";
    std::vector<std::string> plain = trace("--turns 90 --input plain.txt");
    ASSERT_EQ(plain.size(), 90u);
    EXPECT_EQ(trace("--turns 90 --input odd.txt"), plain);
}

// A clock counted from boot in 32 bits wraps after 49.7 days; the game goes
// on across the wrap exactly as anywhere else.
TEST_F(PlayedRuns, AClockStartedJustBeforeItsWrapRunsTheSameTurns) {
    save(hallLevel());
    std::ofstream(folder + "/walk.txt") << "1 +KeyW\n30 +KeyA\n60 -KeyA\n";
    std::vector<std::string> fromZero = trace("--turns 120 --input walk.txt");
    ASSERT_EQ(fromZero.size(), 120u);
    EXPECT_NE(fromZero.front(), fromZero.back());  // the player went somewhere
    // 1000 ms before the wrap: it comes in the 31st turn.
    EXPECT_EQ(trace("--turns 120 --input walk.txt --clock-start 4294966296"), fromZero);
}

// Damaged music (the kept inputs of the sound fuzz target: streams that once
// took stb_vorbis into undefined behaviour) plays as far as it can, or not
// at all, while the level plays on.
TEST_F(PlayedRuns, DamagedMusicLeavesTheLevelPlaying) {
    save(hallLevel());
    size_t played = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KESTRUNE_SOUND_REGRESSIONS)) {
        if (entry.path().extension() != ".ogg") continue;
        SCOPED_TRACE(entry.path().string());
        Outcome o = runner("--no-render --turns 150 --music " + entry.path().string());
        EXPECT_EQ(o.status, 0) << o.output;
        expectClean(o);
        ++played;
    }
    EXPECT_GT(played, 0u);
}

// Music that plays nothing used to play silent without a word when it was a
// WAVE file whose data chunk is empty (the level checker named it only for
// samples): one line, and the level plays.
TEST_F(PlayedRuns, WaveMusicWithAnEmptyDataChunkIsNamed) {
    save(hallLevel());
    // RIFF, a PCM fmt chunk for 16-bit mono at 44100 Hz, and "data" of 0 bytes.
    const unsigned char wave[] = {'R', 'I', 'F', 'F', 36, 0, 0,   0,   'W', 'A',  'V',  'E', 'f', 'm',  't',
                                  ' ', 16,  0,   0,   0,  1, 0,   1,   0,   0x44, 0xAC, 0,   0,   0x88, 0x58,
                                  1,   0,   2,   0,   16, 0, 'd', 'a', 't', 'a',  0,    0,   0,   0};
    std::ofstream(folder + "/empty.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wave), sizeof wave);
    Outcome o = runner("--no-render --turns 30 --music empty.wav");
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_EQ(linesOf(o.output),
              std::vector<std::string>{"Kestrune: no music: " + folder +
                                       "/empty.wav: it holds no sound (an empty data chunk)"});
}

// Files that are not a level file to read: each program says why in one line
// and stops with 1, at once (a FIFO used to block both for ever).
TEST_F(PlayedRuns, ALevelPathThatIsNoReadableFileIsRefusedWithTheReason) {
    for (const NoFile& c : NoFiles) {
        SCOPED_TRACE(c.label);
        if (!make(c, "LEVEL2_DEMO.PHD")) continue;
        const std::string why = std::string("LEVEL2_DEMO.PHD (") + c.reason + ")";
        for (const Outcome& o : {runner("--no-render --turns 5"), game(60)}) {
            EXPECT_EQ(o.status, 1) << o.output;
            std::vector<std::string> lines = linesOf(o.output);
            ASSERT_EQ(lines.size(), 1u) << o.output;
            // Each program's line carries its own name.
            EXPECT_NE(lines[0].find(": cannot open the level file: tried "), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(why), std::string::npos) << lines[0];
        }
    }
}

// A launcher outside every room (levelinfo --check warns of it, the game
// plays it) fired darts that flew away for ever: by turn 1000 they held all
// 64 spare slots and nothing else could be placed. A dart that cannot reach
// its room is let go, so the launcher's flashes go on being placed.
TEST_F(PlayedRuns, DartsFromALauncherOutsideEveryRoomAreLetGo) {
    save(launcherLevel(30 * 1024));  // beyond the hall's far wall, facing away from it
    std::vector<std::string> lines = trace("--turns 2000");
    ASSERT_EQ(lines.size(), 2000u);
    auto count = [](const std::string& line, int32_t type) {
        size_t n = 0;
        const std::string key = "\"type\":" + std::to_string(type) + ",";
        for (size_t at = line.find(key); at != std::string::npos; at = line.find(key, at + 1)) ++n;
        return n;
    };
    size_t darts = 0, lateFlashes = 0;
    for (size_t t = 0; t < lines.size(); ++t) {
        darts = std::max(darts, count(lines[t], TypeProjectile));
        if (t >= 1500) lateFlashes += count(lines[t], TypeLaunchFlash);
    }
    EXPECT_LE(darts, 1u);
    EXPECT_GT(lateFlashes, 0u) << "the launcher still fires and its flash is placed";
}

// Every other file the programs read goes through the same checks as the
// level: an input script or a trace that is a FIFO used to block for ever,
// and /dev/zero asked for 32 GiB; levelinfo and the map gave no reason.
TEST_F(PlayedRuns, EveryInputThatIsNoReadableFileIsRefusedWithTheReason) {
    save(hallLevel());
    const std::string map = "timeout 120 " KESTRUNE_MAP_PATH " ",
                      info = "timeout 120 " KESTRUNE_LEVELINFO_PATH " ";
    struct Use {
        std::string command;
        int code;
        std::string line;  // REASON stands for the kind's reason
    } uses[] = {
        {"--no-render --turns 5 --input IN", 2, "kestrune-run: cannot read the input script IN (REASON)"},
        {map + "LEVEL2_DEMO.PHD -o m.png --trace IN", 2, "kestrune-map: cannot read the trace IN (REASON)"},
        {map + "IN -o m.png", 1, "kestrune-map: IN: the file cannot be opened (REASON)"},
        {info + "IN", 1, "Kestrune: IN: the file cannot be opened (REASON)"},
        {info + "--check IN", 1, "Kestrune: IN: the file cannot be opened (REASON)"},
    };
    for (const NoFile& k : NoFiles) {
        SCOPED_TRACE(k.label);
        if (!make(k, "IN")) continue;
        for (const Use& u : uses) {
            SCOPED_TRACE(u.command);
            Outcome o = either(u.command);
            EXPECT_EQ(o.status, u.code) << o.output;
            std::string line = u.line;
            line.replace(line.find("REASON"), 6, k.reason);
            EXPECT_EQ(saidBesidesMusic(o.output), std::vector<std::string>{line});
        }
    }
}

// Outputs that open but cannot take their bytes (/dev/full stands for a
// full disk): each is named in one line and the run fails. The picture used
// to be reported as written, and a trace longer than its 4 KiB buffer too.
TEST_F(PlayedRuns, AnOutputThatFailsWhileBeingWrittenIsNamedAndTheRunFails) {
    save(hallLevel());
    const std::string map = "timeout 120 " KESTRUNE_MAP_PATH " ";
    struct Case {
        std::string command;
        int code;
        std::string line;
    } cases[] = {
        {"--turns 3 --size 64x64 --screenshot /dev/full", 1,
         "kestrune-run: cannot write the picture /dev/full"},
        {"--no-render --turns 1 --trace /dev/full", 1, "kestrune-run: cannot write the trace /dev/full"},
        {"--no-render --turns 200 --trace /dev/full", 1, "kestrune-run: cannot write the trace /dev/full"},
        {"--no-render --turns 3 --audio-out /dev/full", 1, "kestrune-run: cannot write the sound /dev/full"},
        {map + "LEVEL2_DEMO.PHD -o /dev/full", 2, "kestrune-map: cannot write the picture /dev/full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Outcome o = either(c.command);
        EXPECT_EQ(o.status, c.code) << o.output;
        EXPECT_EQ(saidBesidesMusic(o.output), std::vector<std::string>{c.line});
    }
}

// kill PID used to be ignored: the run went on to its last turn and exited 0.
// Now it stops after the turn under way, as the game does, with the trace,
// the sound and the picture complete up to that turn, and says so; the exit
// code is the shell's for SIGTERM.
TEST_F(PlayedRuns, SigtermStopsTheRunInOrderWithItsOutputsComplete) {
    save(hallLevel());
    for (const char* drawing : {"--no-render", "--size 64x48 --screenshot last.png"}) {
        SCOPED_TRACE(drawing);
        std::system(("rm -f " + folder + "/t.jsonl " + folder + "/s.wav " + folder + "/last.png").c_str());
        // Signalled once it has traced 60 turns of 100000; the guard only
        // keeps a runner that never traces from hanging the test.
        Outcome o = run(
            std::string("(") + Sanitizers + NoLeakCheck + KESTRUNE_RUN_PATH +
            " --turns 100000 --trace t.jsonl --audio-out s.wav " + drawing +
            " & pid=$!; n=0; until [ -f t.jsonl ] && [ $(wc -l < t.jsonl) -ge 60 ] || [ $n -ge 1200 ];"
            " do sleep 0.1; n=$((n + 1)); done; kill -TERM $pid; wait $pid; echo \"exit $?\")");
        std::vector<std::string> said = saidBesidesMusic(o.output);
        ASSERT_EQ(said.size(), 2u) << o.output;
        EXPECT_EQ(said[1], "exit 143");
        int32_t last = -1;
        ASSERT_EQ(
            std::sscanf(said[0].c_str(), "kestrune-run: stopped by SIGTERM after turn %d of 100000", &last),
            1)
            << said[0];
        EXPECT_GE(last, 60);
        EXPECT_LT(last, 100000);

        std::vector<std::string> trace = linesOf(fileText(folder + "/t.jsonl"));
        ASSERT_EQ(trace.size(), static_cast<size_t>(last));
        for (size_t i = 0; i < trace.size(); ++i) {
            EXPECT_EQ(trace[i].rfind("{\"turn\":" + std::to_string(i + 1) + ",", 0), 0u) << i;
            EXPECT_EQ(trace[i].back(), '}') << i;
        }
        // The WAVE header holds the length of the sound written: the game
        // time of those turns, in whole mixer buffers.
        std::string wav = fileText(folder + "/s.wav");
        ASSERT_GE(wav.size(), 44u);
        uint32_t riff = 0, data = 0;
        std::memcpy(&riff, &wav[4], 4);
        std::memcpy(&data, &wav[40], 4);
        EXPECT_EQ(riff, wav.size() - 8);
        EXPECT_EQ(data, wav.size() - 44);
        double seconds = data / 4 / 44100.0, played = last * 0.033;
        EXPECT_GE(seconds, played);
        EXPECT_LT(seconds, played + 2304 / 44100.0);
        if (std::string(drawing).find("last.png") != std::string::npos) {
            std::string png = fileText(folder + "/last.png");
            EXPECT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
        }
    }
}

}  // namespace
