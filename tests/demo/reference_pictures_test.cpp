// The demo's pictures stay the same pixel for pixel: every 30th turn of the
// route and every 40th of the look round the hall, drawn at 640x360 by
// kestrune-run, against checksums of the same pictures drawn before the
// renderer learnt to cull room chunks (reference_pictures.txt). Any change to
// what the renderer draws, in which order it draws it, or how the camera and
// the player move shows here; a change meant to alter the pictures records
// them again.
//
// The checksums are of the pictures drawn as they were before the room
// programs and the portal scissor (kestrune-run --reference-drawing). The
// game's own pictures are held to those pixel by pixel with two allowances,
// and only these:
// - at most MaxRoundedPixels pixels of a picture may differ by 1/255 in a
//   channel: the lighting the room programs leave out comes to 1 but for
//   rounding;
// - at most MaxPinholes pixels of a picture may differ by more, each alone
//   (its eight neighbours within 1/255): a one-pixel gap between a nearer
//   room's faces, through which the reference showed a far room outside the
//   portal opening the game now keeps it to.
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

// How far the game's picture may stray from the reference drawing (80
// pictures of the demo: 0 to 40 pixels by 1/255 each, and 6 pinholes in 4).
constexpr int32_t MaxRoundedPixels = 64;
constexpr int32_t RoundingStep = 1;
constexpr int32_t MaxPinholes = 4;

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

// How two pictures of one size differ: pixels off by the rounding step,
// pixels off by more that stand alone, and pixels off by more among others.
struct PictureDifference {
    int32_t rounded = 0;
    int32_t pinholes = 0;
    int32_t other = 0;
};

int32_t pixelDifference(const PngPixels& a, const PngPixels& b, int32_t x, int32_t y) {
    size_t p = 4 * (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x));
    int32_t most = 0;
    for (size_t c = 0; c < 4; ++c) most = std::max(most, std::abs(int32_t(a.rgba[p + c]) - int32_t(b.rgba[p + c])));
    return most;
}

PictureDifference difference(const PngPixels& a, const PngPixels& b) {
    PictureDifference d;
    for (int32_t y = 0; y < a.height; ++y) {
        for (int32_t x = 0; x < a.width; ++x) {
            int32_t off = pixelDifference(a, b, x, y);
            if (off == 0) continue;
            if (off <= RoundingStep) {
                ++d.rounded;
                continue;
            }
            bool alone = true;
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    int32_t nx = x + dx, ny = y + dy;
                    if ((dx || dy) && nx >= 0 && ny >= 0 && nx < a.width && ny < a.height)
                        alone = alone && pixelDifference(a, b, nx, ny) <= RoundingStep;
                }
            ++(alone ? d.pinholes : d.other);
        }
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
    std::string make = "mkdir -p " + folder + "/reference " + folder + "/game && " KESTRUNE_MKDEMO_PATH " " + folder +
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
    std::string both = "cd " + folder + " && { " + run("reference", " --reference-drawing") + " & r=$!; " +
                       run("game", "") + " & g=$!; wait $r && wait $g; }";
    ASSERT_EQ(std::system(both.c_str()), 0)
        << "kestrune-run failed; see " << folder << "/reference.txt and game.txt";
    std::filesystem::path kept = testProgramFolder() / ("reference_pictures_" + std::string(route.name));
    std::vector<Reference> pictures = references(route.name);
    ASSERT_EQ(pictures.size(), static_cast<size_t>(route.turns / route.every)) << "reference_pictures.txt";
    for (const Reference& r : pictures) {
        char name[32];
        std::snprintf(name, sizeof name, "turn-%06d.png", r.turn);
        std::string referencePath = folder + "/reference/" + name, gamePath = folder + "/game/" + name;
        PngPixels reference, game;
        ASSERT_TRUE(readPngPixels(referencePath, reference)) << "no picture for turn " << r.turn;
        ASSERT_TRUE(readPngPixels(gamePath, game)) << "no game picture for turn " << r.turn;
        uint64_t got = fnv1a(reference.rgba.data(), reference.rgba.size());
        EXPECT_EQ(got, r.checksum) << route.name << " turn " << r.turn << " differs (now " << route.name << " "
                                   << r.turn << " 0x" << std::hex << got << "); kept in " << kept.string();
        if (got != r.checksum) keep(kept, referencePath, name);
        ASSERT_EQ(game.width, reference.width);
        ASSERT_EQ(game.height, reference.height);
        PictureDifference d = difference(reference, game);
        bool close = d.rounded <= MaxRoundedPixels && d.pinholes <= MaxPinholes && d.other == 0;
        EXPECT_TRUE(close) << route.name << " turn " << r.turn << ": the game's picture differs from the reference drawing on "
                           << d.rounded << " pixels by 1/255, " << d.pinholes << " pinholes and " << d.other
                           << " other pixels; kept in " << kept.string() << " as game-" << name;
        if (!close) keep(kept, gamePath, "game-" + std::string(name));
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
