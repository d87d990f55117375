// The demo's pictures stay the same pixel for pixel: a few turns of the route
// and of the look round the hall, drawn at 640x360 by kestrune-run, against
// checksums of the same pictures drawn before the renderer learnt to cull
// room chunks and to order its rooms. Any change to what the renderer draws,
// in which order it draws it, or how the camera and the player move shows
// here.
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
    const char* name;
    const char* script;
    int32_t turns;
    int32_t every;
    std::vector<Reference> pictures;
};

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
    for (const Reference& r : route.pictures) {
        char name[32];
        std::snprintf(name, sizeof name, "turn-%06d.png", r.turn);
        std::string path = folder + "/shots/" + name;
        PngPixels picture;
        ASSERT_TRUE(readPngPixels(path, picture)) << "no picture for turn " << r.turn;
        uint64_t got = fnv1a(picture.rgba.data(), picture.rgba.size());
        EXPECT_EQ(got, r.checksum) << route.name << " turn " << r.turn << " differs (checksum 0x" << std::hex
                                   << got << "); kept in " << kept.string();
        if (got != r.checksum) {
            std::filesystem::create_directories(kept);
            std::filesystem::copy_file(path, kept / name, std::filesystem::copy_options::overwrite_existing);
        }
    }
    std::system(("rm -rf " + folder).c_str());
}

TEST(DemoReferencePictures, TheRouteLooksAsItDid) {
    checkRoute({"route", DEMO_SCRIPTS "/playthrough.txt", 1800, 150,
               {
                   {150, 0x970e883b6464ab18ull},
                   {300, 0xc5678f20d0f8817bull},
                   {450, 0x3e8369de4aa869feull},
                   {600, 0x435a8c442fb05361ull},
                   {750, 0x1944b41d1313a454ull},
                   {900, 0x429b5d2adab1a7b5ull},
                   {1050, 0xd03c2c90ba1474cdull},
                   {1200, 0x4b7b7e23853aa091ull},
                   {1350, 0x2a4cb5080a489e63ull},
                   {1500, 0x9adf9999f9c01c74ull},
                   {1650, 0x8ac51595ea166e6cull},
                   {1800, 0xfb325818cc3d685dull},
               }});
}

TEST(DemoReferencePictures, TheLookRoundTheHallLooksAsItDid) {
    checkRoute({"look", DEMO_SCRIPTS "/look_around.txt", 800, 100,
               {
                   {100, 0x57ceaaf045ad1b77ull},
                   {200, 0xf4389973a6802d7full},
                   {300, 0x8a030fa95e3a1d77ull},
                   {400, 0x416b7d1f9b76c0a8ull},
                   {500, 0xcea4783e619bb5ecull},
                   {600, 0x8f64c773aa573660ull},
                   {700, 0x6dde3a74029d283bull},
                   {800, 0x687d0a5688b7b67aull},
               }});
}

}  // namespace
