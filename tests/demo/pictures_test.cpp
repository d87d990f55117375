// The demo's pictures never show the empty space outside the rooms: every
// picture of the route and of a look round the hall, drawn small by
// kestrune-run, has almost no pixel left at the clear colour. The clear
// colour shows where the eye has cut into a wall, sits on a floor, or starts
// the room walk in a room that does not hold it.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/demo/png_pixels.h"

namespace {

struct Picture {
    std::string name;
    double clearShare = 0;  // of its pixels, those still at the clear colour (black)
};

// The share of pixels left at the clear colour. The drawable has no alpha,
// so the clear colour reads back as pure black, which no lit, fogged face
// reaches.
double clearShare(const std::string& path) {
    PngPixels picture;
    if (!readPngPixels(path, picture)) return 1.0;
    const uint8_t* p = picture.rgba.data();
    size_t clear = 0, count = size_t(picture.width) * size_t(picture.height);
    for (size_t i = 0; i < count; ++i)
        if (p[4 * i] == 0 && p[4 * i + 1] == 0 && p[4 * i + 2] == 0) ++clear;
    return count ? double(clear) / double(count) : 1.0;
}

// Plays a script on a fresh demo level with every k-th turn's picture kept;
// the pictures in turn order, or none when the runner failed.
std::vector<Picture> pictures(const std::string& name, const std::string& script, int32_t turns, int32_t every) {
    std::string folder = ::testing::TempDir() + "pictures_" + name + "_" + std::to_string(::getpid());
    std::vector<Picture> result;
    std::string make = "mkdir -p " + folder + "/shots && " KESTRUNE_MKDEMO_PATH " " + folder + " > /dev/null";
    if (std::system(make.c_str()) != 0) return result;
    // The system's GL driver keeps blocks until exit: no leak check here.
    std::string run = "cd " + folder + " && ASAN_OPTIONS=detect_leaks=0 " KESTRUNE_RUN_PATH " --size 160x90 --turns " +
                      std::to_string(turns) + " --input " + script + " --screenshot-every " + std::to_string(every) +
                      " --screenshot-dir shots --trace /dev/null > out.txt 2>&1";
    if (std::system(run.c_str()) == 0) {
        std::vector<std::string> names;
        if (DIR* d = opendir((folder + "/shots").c_str())) {
            while (dirent* e = readdir(d))
                if (std::string(e->d_name).size() > 4) names.push_back(e->d_name);
            closedir(d);
        }
        std::sort(names.begin(), names.end());
        for (const std::string& n : names) result.push_back({n, clearShare(folder + "/shots/" + n)});
    }
    std::system(("rm -rf " + folder).c_str());
    return result;
}

// A few pixels along a seam between faces may stay clear; a strip where the
// near plane cuts a face, or a wall seen at a slant, is far more.
constexpr double MostClear = 0.001;

void expectNoVoid(const std::vector<Picture>& shots, size_t count) {
    ASSERT_EQ(shots.size(), count) << "the runner drew every picture asked for";
    int32_t bad = 0;
    for (const Picture& p : shots) {
        if (p.clearShare > MostClear && ++bad <= 5)
            ADD_FAILURE() << p.name << ": " << p.clearShare * 100 << "% of the picture is empty space";
    }
    EXPECT_EQ(bad, 0);
}

TEST(DemoPictures, TheRouteNeverShowsTheVoid) {
    expectNoVoid(pictures("route", DEMO_SCRIPTS "/playthrough.txt", 6000, 5), 1200);
}

TEST(DemoPictures, LookingRoundTheHallNeverShowsTheVoid) {
    expectNoVoid(pictures("look", DEMO_SCRIPTS "/look_around.txt", 800, 2), 400);
}

}  // namespace
