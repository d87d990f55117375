// The demo's pictures stay the same pixel for pixel: every 30th turn of the
// route and every 40th of the look round the hall, drawn at 640x360 by
// kestrune-run, against checksums of the same pictures drawn before the
// renderer learnt to cull room chunks (reference_pictures.txt). Any change to
// what the renderer draws, in which order it draws it, or how the camera and
// the player move shows here; a change meant to alter the pictures records
// them again.
//
// The checksums hold for the GL driver they were taken with (Mesa's
// llvmpipe, as on the development and CI machines); on another driver the
// test is skipped. A picture that differs is kept beside the test program,
// and the message gives its new checksum.
#include <gtest/gtest.h>

#include <unistd.h>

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

void checkRoute(const Route& route) {
    std::string identity = glIdentity();
    if (!isReferenceDriver(identity))
        GTEST_SKIP() << "the checksums were taken on " << ReferenceRenderer << ", " << ReferenceVersion
                     << "; this GL is " << identity;
    std::string folder = ::testing::TempDir() + "reference_" + route.name + "_" + std::to_string(::getpid());
    std::string make = "mkdir -p " + folder + "/shots && " KESTRUNE_MKDEMO_PATH " " + folder + " > /dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    // The system's GL driver keeps blocks until exit: no leak check in the runner.
    std::string run = "cd " + folder + " && ASAN_OPTIONS=detect_leaks=0 " KESTRUNE_RUN_PATH
                      " --size 640x360 --turns " + std::to_string(route.turns) + " --input " + route.script +
                      " --screenshot-every " + std::to_string(route.every) +
                      " --screenshot-dir shots --trace /dev/null > out.txt 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << "kestrune-run failed; see " << folder << "/out.txt";
    std::filesystem::path kept = testProgramFolder() / ("reference_pictures_" + std::string(route.name));
    std::vector<Reference> pictures = references(route.name);
    ASSERT_EQ(pictures.size(), static_cast<size_t>(route.turns / route.every)) << "reference_pictures.txt";
    for (const Reference& r : pictures) {
        char name[32];
        std::snprintf(name, sizeof name, "turn-%06d.png", r.turn);
        std::string path = folder + "/shots/" + name;
        PngPixels picture;
        ASSERT_TRUE(readPngPixels(path, picture)) << "no picture for turn " << r.turn;
        uint64_t got = fnv1a(picture.rgba.data(), picture.rgba.size());
        EXPECT_EQ(got, r.checksum) << route.name << " turn " << r.turn << " differs (now " << route.name << " "
                                   << r.turn << " 0x" << std::hex << got << "); kept in " << kept.string();
        if (got != r.checksum) {
            std::filesystem::create_directories(kept);
            std::filesystem::copy_file(path, kept / name, std::filesystem::copy_options::overwrite_existing);
        }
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
