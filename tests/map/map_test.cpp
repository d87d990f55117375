// The level seen from above: what each pixel shows on a small fixture, and
// the demo with the route of its playthrough drawn over it by kestrune-map.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "core/reader.h"
#include "level/loader.h"
#include "tools/levelkit/builder.h"
#include "tools/levelkit/writer.h"
#include "tools/map/map.h"
#include "tools/map/trace_paths.h"

#include "tests/stb_image.h"
#include "tests/test_main.h"

namespace {

int run(const std::string& command) {
    int status = std::system((command + " >run.out 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool loadFile(const std::string& path, LevelData& level) {
    Reader reader;
    if (!openReader(reader, path.c_str())) return false;
    LevelError error;
    bool ok = loadLevel(level, reader, error);
    closeReader(reader);
    return ok;
}

// The build's demo level (its demo-content, made by kestrune-mkdemo), copied
// into the scratch folder.
bool copyDemoLevel() {
    std::error_code error;
    return std::filesystem::copy_file(DEMO_CONTENT "/LEVEL2_DEMO.PHD", "LEVEL2_DEMO.PHD",
                                      std::filesystem::copy_options::overwrite_existing, error);
}

const uint8_t* rgb(const LevelMap& m, int32_t x, int32_t y) { return m.picture.at(x, y); }

// A dry room (0) beside a water room (1), a trigger, the player and a lever.
LevelData fixture() {
    LevelBuilder kit;
    kit.addTile(materialTile({Material::Stone}));
    kit.addObjectTexture(cellTexture(0, 0));
    RoomGrid dry = boxGrid(0, 0, 6, 4, 0, -8);
    dry.at(2, 2).floor = -4;  // a raised sector
    RoomGrid water = boxGrid(4096, 0, 4, 4, 0, -8);
    water.flags = RoomFlagWater;
    int32_t a = kit.addRoom(dry);
    int32_t b = kit.addRoom(water);
    kit.connect(a, b);
    kit.setTrigger(a, 3, 1, {0, 0, false, {{ActionItem, 1}}});
    kit.addItem(0, a, 1536, 0, 1536);
    kit.addItem(55, a, 3584, 0, 2560);
    kit.addItem(21, b, 6656, 0, 2560);
    return kit.build();
}

TEST(Map, EachPixelShowsWhatLiesThere) {
    LevelData level = fixture();
    MapOptions o;  // 24 pixels a sector
    LevelMap m = drawMap(level, o, {});
    // Rooms from x 0 to 8192 and z 0 to 4096: 8 x 4 sectors and the margin.
    ASSERT_EQ(m.picture.width, 8 * 24 + 2 * MapMargin);
    ASSERT_EQ(m.picture.height, 4 * 24 + 2 * MapMargin);

    auto at = [&](float x, float z) { return std::pair{m.column(x), m.row(z)}; };
    auto [wx, wy] = at(512, 1536);  // the outer wall ring
    EXPECT_EQ(m.kindAt(wx, wy), MapWall);
    EXPECT_EQ(m.kindAt(2, 2), MapNothing);
    auto [fx, fy] = at(2560 + 300, 1536 + 300);  // plain floor at y 0
    EXPECT_EQ(m.kindAt(fx, fy), MapFloor);
    auto [hx, hy] = at(2560 + 300, 2560 + 300);  // the raised sector
    EXPECT_GT(rgb(m, hx, hy)[0], rgb(m, fx, fy)[0]) << "higher floors are lighter";
    auto [qx, qy] = at(6656 + 300, 1536);  // the water room
    EXPECT_EQ(m.kindAt(qx, qy), MapFloor);
    EXPECT_GT(rgb(m, qx, qy)[2], rgb(m, qx, qy)[0] + 40) << "water is blue";
    // The room joint is open where the portal is: floor, not wall, on both sides.
    auto [jx, jy] = at(5120 + 100, 1536);
    EXPECT_EQ(m.kindAt(jx, jy), MapFloor);

    // The trigger's cross runs through the middle of its sector.
    auto [tx, ty] = at(3 * 1024 + 512, 1024 + 512);
    const uint8_t* cross = rgb(m, tx, ty);
    EXPECT_TRUE(cross[0] == 255 && cross[1] == 120 && cross[2] == 30);
    // Items: the player green, the lever (it acts) red, the still one white.
    const uint8_t* player = rgb(m, m.column(1536), m.row(1536));
    const uint8_t* lever = rgb(m, m.column(3584), m.row(2560));
    const uint8_t* still = rgb(m, m.column(6656), m.row(2560));
    EXPECT_TRUE(player[1] > 200 && player[0] < 100);
    EXPECT_TRUE(lever[0] > 200 && lever[1] < 100);
    EXPECT_TRUE(still[0] > 200 && still[1] > 200 && still[2] > 200);

    // One room: its own grid only.
    o.room = 1;
    LevelMap one = drawMap(level, o, {});
    EXPECT_EQ(one.picture.width, 4 * 24 + 2 * MapMargin);
    EXPECT_EQ(one.picture.height, 4 * 24 + 2 * MapMargin);
}

TEST(Map, TracePathsComeFromEveryTurn) {
    MapPaths paths;
    std::string why;
    ASSERT_TRUE(
        readTracePaths("{\"turn\":1,\"worldTime\":0.033,\"player\":{\"pos\":[1.5,-2,3.25],\"rot\":[0,0,0]},"
                       "\"camera\":{\"pos\":[-4,5,6e2],\"room\":0}}\n"
                       "{\"turn\":2,\"worldTime\":0.066,\"player\":null,\"camera\":{\"pos\":[7,8,9]}}\n",
                       paths, why))
        << why;
    ASSERT_EQ(paths.player.size(), 1u);
    EXPECT_EQ(paths.player[0].x, 1.5f);
    EXPECT_EQ(paths.player[0].z, 3.25f);
    ASSERT_EQ(paths.camera.size(), 2u);
    EXPECT_EQ(paths.camera[0].z, 600.0f);
    EXPECT_FALSE(readTracePaths("{\"turn\":1}\n", paths, why));
    EXPECT_EQ(why, "line 1 is not a runner trace line (no player or camera position)");
}

// The demo's route played by the runner and drawn by kestrune-map: a picture
// of the plan's size, and the player's path lies over floor all the way.
TEST(Map, TheDemoWithItsRoute) {
    ASSERT_TRUE(copyDemoLevel());
    ASSERT_EQ(run(KESTRUNE_RUN_PATH " --no-render --turns 1800 --input " DEMO_ROUTE " --trace route.jsonl"),
              0)
        << fileText("run.out");
    ASSERT_EQ(run(KESTRUNE_MAP_PATH " LEVEL2_DEMO.PHD -o route.png --trace route.jsonl"), 0)
        << fileText("run.out");

    LevelData level;
    ASSERT_TRUE(loadFile("LEVEL2_DEMO.PHD", level));
    MapPaths paths;
    std::string why;
    ASSERT_TRUE(readTracePaths(fileText("route.jsonl"), paths, why)) << why;
    ASSERT_EQ(paths.player.size(), 1800u);
    MapOptions o;
    int32_t width = 0, height = 0;
    mapSize(level, o, width, height);

    int w = 0, h = 0, n = 0;
    unsigned char* png = stbi_load("route.png", &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    LevelMap drawn = drawMap(level, o, paths);
    ASSERT_EQ(drawn.picture.width, w);
    ASSERT_EQ(drawn.picture.height, h);
    EXPECT_EQ(std::vector<uint8_t>(png, png + static_cast<size_t>(w) * static_cast<size_t>(h) * 4),
              drawn.picture.rgba)
        << "the program writes what the library draws";
    stbi_image_free(png);

    // The player's path alone against the plan without it: every pixel it
    // changes lies over floor.
    MapOptions plain = o;
    plain.items = false;
    LevelMap without = drawMap(level, plain, {});
    LevelMap with = drawMap(level, plain, {paths.player, {}});
    int32_t onFloor = 0, elsewhere = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            if (std::equal(with.picture.at(x, y), with.picture.at(x, y) + 4, without.picture.at(x, y)))
                continue;
            (without.kindAt(x, y) == MapFloor ? onFloor : elsewhere) += 1;
            if (without.kindAt(x, y) != MapFloor && elsewhere < 5)
                ADD_FAILURE() << "path pixel (" << x << ", " << y << ") is not over floor";
        }
    EXPECT_GT(onFloor, 500) << "the route crosses the level";
    EXPECT_EQ(elsewhere, 0);
}

// Two small rooms far apart: the plan at the scale asked would need
// gigabytes (the program aborted on the allocation). It is drawn at the
// largest scale that keeps it within MaxMapPixels, or refused in one line.
TEST(Map, RoomsFarApartAreDrawnAtAScaleThatFitsOrRefused) {
    auto twoRooms = [](int32_t apart) {
        LevelBuilder kit;
        kit.addTile(materialTile({Material::Stone}));
        kit.addObjectTexture(cellTexture(0, 0));
        kit.addRoom(boxGrid(-apart / 2, -apart / 2, 4, 4, 0, -8));
        kit.addRoom(boxGrid(apart / 2, apart / 2, 4, 4, 0, -8));
        return kit.build();
    };
    struct Case {
        int32_t apart;  // in x and in z
        int code;
        const char* said;
        int32_t side;  // of the picture written
    } cases[] = {
        {1 << 21, 0,
         "kestrune-map: the rooms span 2052 by 2052 sectors: drawn at --scale 1 instead of 24, to stay within "
         "16777216 pixels\n",
         2052 + 2 * MapMargin},
        {1 << 24, 1,
         "kestrune-map: the rooms span 16388 by 16388 sectors, too many for a map of at most 16777216 pixels "
         "even at 1 pixel a sector (--room R draws one room)\n",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.apart);
        LevelData level = twoRooms(c.apart);
        ASSERT_TRUE(saveLevel(level, "far.phd"));
        std::remove("far.png");
        EXPECT_EQ(run(KESTRUNE_MAP_PATH " far.phd -o far.png"), c.code);
        EXPECT_EQ(fileText("run.out"), c.said);
        int w = 0, h = 0, n = 0;
        unsigned char* png = stbi_load("far.png", &w, &h, &n, 4);
        EXPECT_EQ(png != nullptr, c.side > 0);
        if (png) {
            EXPECT_EQ(w, c.side);
            EXPECT_EQ(h, c.side);
            stbi_image_free(png);
        }
        // The library draws no plan past the bound, whatever it is asked.
        EXPECT_EQ(drawMap(level, MapOptions{}, {}).picture.rgba.size(), 0u);
    }
    // One of the rooms alone fits at the scale asked.
    EXPECT_EQ(run(KESTRUNE_MAP_PATH " far.phd -o far.png --room 1"), 0);
    EXPECT_EQ(fileText("run.out"), "");
}

TEST(Map, BadArgumentsAndFiles) {
    ASSERT_TRUE(copyDemoLevel());
    std::ofstream("bad.jsonl") << "not a trace\n";
    struct Case {
        const char* args;
        int code;
        const char* message;
    } cases[] = {
        {"", 2,
         "kestrune-map: a level and -o MAP.png are needed (usage: kestrune-map LEVEL -o MAP.png [--trace T.jsonl] [--room R] [--scale PX])\n"},
        {"LEVEL2_DEMO.PHD -o m.png --scale 1", 2,
         "kestrune-map: --scale needs a whole number from 2 to 128, not '1' (usage: kestrune-map LEVEL -o MAP.png [--trace T.jsonl] [--room R] [--scale PX])\n"},
        {"LEVEL2_DEMO.PHD -o m.png --room 99", 2, "kestrune-map: --room 99: the level has rooms 0 to 11\n"},
        {"missing.phd -o m.png", 1, "kestrune-map: missing.phd: the file cannot be opened (no such file)\n"},
        {"LEVEL2_DEMO.PHD -o m.png --trace none.jsonl", 2,
         "kestrune-map: cannot read the trace none.jsonl (no such file)\n"},
        {"LEVEL2_DEMO.PHD -o m.png --trace bad.jsonl", 2,
         "kestrune-map: bad.jsonl: line 1 is not a runner trace line (no player or camera position)\n"},
        {"LEVEL2_DEMO.PHD -o nowhere/m.png", 2, "kestrune-map: cannot write the picture nowhere/m.png\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(std::string(KESTRUNE_MAP_PATH " ") + c.args), c.code) << c.args;
        EXPECT_EQ(fileText("run.out"), c.message) << c.args;
    }
    EXPECT_EQ(run(KESTRUNE_MAP_PATH " --help"), 0);
    EXPECT_EQ(fileText("run.out").rfind("usage: kestrune-map", 0), 0u);
}

}  // namespace
