// The demo's pictures stay the same pixel for pixel: every 30th turn of the
// route and every 40th of the look round the hall, drawn at 640x360 by
// kestrune-run, against checksums of the same pictures drawn before the
// renderer learnt to cull room chunks (reference_pictures.txt). Any change to
// what the renderer draws, in which order it draws it, or how the camera and
// the player move shows here; a change meant to alter the pictures records
// them again.
//
// The checksums are of the pictures with room faces drawn lit
// (kestrune-run --lit-rooms), as they were drawn before the room programs.
// The game's own pictures, room faces drawn with the room programs, are held
// to those pixel by pixel with one allowance, and only that one: at most
// MaxRoundedPixels pixels of a picture may differ, each by at most 1/255 in
// a channel (the lighting the room programs leave out comes to 1 but for
// rounding).
//
// The checksums hold for the GL driver they were taken with (Mesa's
// llvmpipe, as on the development and CI machines); on another driver the
// test is skipped. A picture that differs is kept beside the test program,
// and the message gives its new checksum.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "render/gl.h"
#include "tests/demo/png_pixels.h"
#include "tests/test_main.h"

namespace {

// The driver the checksums were taken with.
constexpr const char* ReferenceRenderer = "llvmpipe (LLVM 15.0.6, 256 bits)";
constexpr const char* ReferenceVersion = "Mesa 22.3.6";

// How far the game's picture may stray from the lit one: the rounding of
// the lighting the room programs leave out (80 pictures of the demo differ
// on 0 to 40 pixels each, by 1/255).
constexpr int32_t MaxRoundedPixels = 64;
constexpr int32_t MaxRoundedStep = 1;

struct Reference {
    int32_t turn;
    uint64_t checksum;  // FNV-1a over the picture's RGBA bytes, rows top down
};

struct Route {
    const char* name;  // as in reference_pictures.txt
    const char* script;
    int32_t turns;
    int32_t every;
};

// The route's lines of reference_pictures.txt, in file order.
std::vector<Reference> references(const std::string& route) {
    std::ifstream in(DEMO_SCRIPTS "/reference_pictures.txt");
    std::vector<Reference> out;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, checksum;
        Reference r{};
        if (fields >> name >> r.turn >> checksum && name == route) {
            r.checksum = std::stoull(checksum, nullptr, 16);
            out.push_back(r);
        }
    }
    return out;
}

uint64_t fnv1a(const uint8_t* bytes, size_t n) {
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

// The renderer and version strings of the GL the runner will use.
std::string glIdentity() {
    // Never destroyed: the driver's blocks stay reachable for the leak checker.
    static OffscreenGL& gl = *new OffscreenGL;
    std::string why;
    if (!gl.isOpen() && !gl.open(16, 16, why)) return "no GL: " + why;
    auto text = [](GLenum name) {
        const char* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s ? s : "?");
    };
    return text(GL_RENDERER) + " | " + text(GL_VERSION);
}

bool isReferenceDriver(const std::string& identity) {
    return identity.find(ReferenceRenderer) == 0 && identity.find(ReferenceVersion) != std::string::npos;
}

// Pixels that differ between two pictures of one size, and the largest
// difference in any channel.
struct PictureDifference {
    int32_t pixels = 0;
    int32_t largest = 0;
};

PictureDifference difference(const PngPixels& a, const PngPixels& b) {
    PictureDifference d;
    for (size_t p = 0; p + 3 < a.rgba.size() && p + 3 < b.rgba.size(); p += 4) {
        int32_t most = 0;
        for (size_t c = 0; c < 4; ++c) most = std::max(most, std::abs(int32_t(a.rgba[p + c]) - int32_t(b.rgba[p + c])));
        d.pixels += most > 0;
        d.largest = std::max(d.largest, most);
    }
    return d;
}

void keep(const std::filesystem::path& folder, const std::string& path, const std::string& name) {
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(path, folder / name, std::filesystem::copy_options::overwrite_existing);
}

void checkRoute(const Route& route) {
    std::string identity = glIdentity();
    if (!isReferenceDriver(identity))
        GTEST_SKIP() << "the checksums were taken on " << ReferenceRenderer << ", " << ReferenceVersion
                     << "; this GL is " << identity;
    std::string folder = ::testing::TempDir() + "reference_" + route.name + "_" + std::to_string(::getpid());
    std::string make = "mkdir -p " + folder + "/lit " + folder + "/game && " KESTRUNE_MKDEMO_PATH " " + folder +
                       " > /dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    // The system's GL driver keeps blocks until exit: no leak check in the runner.
    auto run = [&](const std::string& shots, const std::string& extra) {
        return "ASAN_OPTIONS=detect_leaks=0 " KESTRUNE_RUN_PATH " --size 640x360 --turns " +
               std::to_string(route.turns) + " --input " + route.script + " --screenshot-every " +
               std::to_string(route.every) + " --screenshot-dir " + shots + " --trace /dev/null" + extra +
               " > " + shots + ".txt 2>&1";
    };
    // Both runs at once; each writes its own folder.
    std::string both = "cd " + folder + " && { " + run("lit", " --lit-rooms") + " & lit=$!; " + run("game", "") +
                       " & game=$!; wait $lit && wait $game; }";
    ASSERT_EQ(std::system(both.c_str()), 0)
        << "kestrune-run failed; see " << folder << "/lit.txt and game.txt";
    std::filesystem::path kept = testProgramFolder() / ("reference_pictures_" + std::string(route.name));
    std::vector<Reference> pictures = references(route.name);
    ASSERT_EQ(pictures.size(), static_cast<size_t>(route.turns / route.every)) << "reference_pictures.txt";
    for (const Reference& r : pictures) {
        char name[32];
        std::snprintf(name, sizeof name, "turn-%06d.png", r.turn);
        std::string litPath = folder + "/lit/" + name, gamePath = folder + "/game/" + name;
        PngPixels lit, game;
        ASSERT_TRUE(readPngPixels(litPath, lit)) << "no picture for turn " << r.turn;
        ASSERT_TRUE(readPngPixels(gamePath, game)) << "no game picture for turn " << r.turn;
        uint64_t got = fnv1a(lit.rgba.data(), lit.rgba.size());
        EXPECT_EQ(got, r.checksum) << route.name << " turn " << r.turn << " differs (now " << route.name << " "
                                   << r.turn << " 0x" << std::hex << got << "); kept in " << kept.string();
        if (got != r.checksum) keep(kept, litPath, name);
        PictureDifference d = difference(lit, game);
        EXPECT_TRUE(lit.rgba.size() == game.rgba.size() && d.pixels <= MaxRoundedPixels &&
                    d.largest <= MaxRoundedStep)
            << route.name << " turn " << r.turn << ": the game's picture differs from the lit one on " << d.pixels
            << " pixels, by up to " << d.largest << "/255; kept in " << kept.string() << " as game-" << name;
        if (d.pixels > MaxRoundedPixels || d.largest > MaxRoundedStep) keep(kept, gamePath, "game-" + std::string(name));
    }
    std::system(("rm -rf " + folder).c_str());
}

TEST(DemoReferencePictures, TheRouteLooksAsItDid) {
    checkRoute({"route", DEMO_SCRIPTS "/playthrough.txt", 1800, 30});
}

TEST(DemoReferencePictures, TheLookRoundTheHallLooksAsItDid) {
    checkRoute({"look", DEMO_SCRIPTS "/look_around.txt", 800, 40});
}

}  // namespace
