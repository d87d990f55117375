// The demo's pictures, each route drawn once at 640x360 for two checks.
//
// They never show the empty space outside the rooms: every 3rd picture of
// the route and every 2nd of a look round the hall has almost no pixel left
// at the clear colour. The clear colour shows where the eye has cut into a
// wall, sits on a floor, or starts the room walk in a room that does not
// hold it.
//
// They stay the same pixel for pixel: every 30th turn of the route and every
// 40th of the look, drawn as the reference pictures were (room faces lit,
// rooms not kept to their portals' openings: kestrune-run
// --reference-drawing), against checksums of those pictures
// (reference_pictures.txt). Any change to what the renderer draws, in which
// order it draws it, or how the camera and the player move shows here; a
// change meant to alter the pictures records them again. The game's own
// picture of the same moment is held to the reference drawing pixel by
// pixel with two allowances, and only these:
// - at most MaxRoundedPixels pixels may differ by 1/255 in a channel: the
//   lighting the room programs leave out comes to 1, and the lit programs'
//   one factor for the way to linear space and back is that way's, but for
//   rounding;
// - at most MaxCrackPixels pixels may differ by more, each one pixel thin
//   (on one side and the other, across or up and down, the pictures agree):
//   a crack between a nearer room's faces, through which the reference
//   showed a far room outside the portal opening the game now keeps it to.
// The checksums hold for the GL driver they were taken with (Mesa's
// llvmpipe, as on the development and CI machines); on another driver those
// checks are skipped. A picture that differs is kept beside the test
// program, and the message gives its new checksum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/demo/drawn_route.h"
#include "tests/test_main.h"

namespace {

// The driver the checksums were taken with.
constexpr const char* ReferenceRenderer = "llvmpipe (LLVM 15.0.6, 256 bits)";
constexpr const char* ReferenceVersion = "Mesa 22.3.6";

struct Route {
    const char* name;  // as in reference_pictures.txt
    const char* script;
    int32_t turns;
    int32_t voidEvery;       // the pictures of the void check
    int32_t referenceEvery;  // the reference pictures: a multiple of voidEvery
};

const Route TheRoute{"route", DEMO_SCRIPTS "/playthrough.txt", 6000, 5, 60};
const Route TheLook{"look", DEMO_SCRIPTS "/look_around.txt", 800, 2, 40};

// How the game's picture differs from the reference drawing of the same
// moment: pixels off by the rounding step, pixels off by more in a crack one
// pixel thin, and the rest.
struct PictureDifference {
    int32_t rounded = 0;
    int32_t cracks = 0;
    int32_t other = 0;
};

struct Shot {
    int32_t turn = 0;
    double clearShare = 0;            // of its pixels, those still at the clear colour (black)
    uint64_t checksum = 0;            // FNV-1a over the reference drawing's RGBA bytes; reference turns only
    PictureDifference fromReference;  // reference turns only
};

struct Drawn {
    bool played = false;
    std::string why;  // when not played
    std::vector<Shot> shots;
};

// The route's lines of reference_pictures.txt: turn -> checksum.
std::map<int32_t, uint64_t> references(const std::string& route) {
    std::ifstream in(DEMO_SCRIPTS "/reference_pictures.txt");
    std::map<int32_t, uint64_t> out;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, checksum;
        int32_t turn = 0;
        if (fields >> name >> turn >> checksum && name == route)
            out[turn] = std::stoull(checksum, nullptr, 16);
    }
    return out;
}

uint64_t fnv1a(const std::vector<uint8_t>& bytes) {
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

// The drawable has no alpha, so the clear colour reads back as pure black,
// which no lit, fogged face reaches.
double clearShare(const Picture& picture) {
    const uint8_t* p = picture.rgba.data();
    size_t clear = 0, count = size_t(picture.width) * size_t(picture.height);
    for (size_t i = 0; i < count; ++i)
        if (p[4 * i] == 0 && p[4 * i + 1] == 0 && p[4 * i + 2] == 0) ++clear;
    return count ? double(clear) / double(count) : 1.0;
}

constexpr int32_t MaxRoundedPixels = 64;
constexpr int32_t RoundingStep = 1;
constexpr int32_t MaxCrackPixels = 64;

int32_t pixelDifference(const Picture& a, const Picture& b, int32_t x, int32_t y) {
    size_t p = 4 * (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x));
    int32_t most = 0;
    for (size_t c = 0; c < 4; ++c)
        most = std::max(most, std::abs(int32_t(a.rgba[p + c]) - int32_t(b.rgba[p + c])));
    return most;
}

PictureDifference difference(const Picture& a, const Picture& b) {
    PictureDifference d;
    auto agree = [&](int32_t x, int32_t y) {
        bool outside = x < 0 || y < 0 || x >= a.width || y >= a.height;
        return outside || pixelDifference(a, b, x, y) <= RoundingStep;
    };
    for (int32_t y = 0; y < a.height; ++y)
        for (int32_t x = 0; x < a.width; ++x) {
            int32_t off = pixelDifference(a, b, x, y);
            if (off == 0) continue;
            if (off <= RoundingStep) {
                ++d.rounded;
                continue;
            }
            bool thin = (agree(x - 1, y) && agree(x + 1, y)) || (agree(x, y - 1) && agree(x, y + 1));
            ++(thin ? d.cracks : d.other);
        }
    return d;
}

bool isReferenceDriver() {
    std::string identity = demoGlIdentity();
    return identity.find(ReferenceRenderer) == 0 && identity.find(ReferenceVersion) != std::string::npos;
}

std::filesystem::path keptFolder(const Route& route) {
    return testProgramFolder() / ("reference_pictures_" + std::string(route.name));
}

std::string pictureName(int32_t turn) {
    char name[32];
    std::snprintf(name, sizeof name, "turn-%06d.png", turn);
    return name;
}

// A reference picture that differs, kept to look at.
void keepIfChanged(const Route& route, const std::map<int32_t, uint64_t>& expected, const Shot& shot,
                   const Picture& picture) {
    auto it = expected.find(shot.turn);
    if (it != expected.end() && it->second == shot.checksum) return;
    std::filesystem::create_directories(keptFolder(route));
    writePng(picture, (keptFolder(route) / pictureName(shot.turn)).string());
}

// Each route is drawn once in a process, for both of its checks.
const Drawn& drawn(const Route& route) {
    static std::map<std::string, Drawn> cache;
    auto [it, fresh] = cache.try_emplace(route.name);
    Drawn& d = it->second;
    if (!fresh) return d;
    const std::map<int32_t, uint64_t> expected = references(route.name);
    const bool keep = isReferenceDriver();
    auto seen = [&](int32_t turn, const Picture& picture, const Picture* reference) {
        Shot shot{turn, clearShare(picture), 0, {}};
        if (reference) {
            shot.checksum = fnv1a(reference->rgba);
            shot.fromReference = difference(picture, *reference);
            if (keep) keepIfChanged(route, expected, shot, *reference);
        }
        d.shots.push_back(shot);
    };
    d.played = drawDemoRoute(route.script, route.turns, route.voidEvery, route.referenceEvery, seen, d.why);
    return d;
}

// A sliver along an edge may show for a picture or two where a face meets
// the near plane at a slant; anything more is a hole in the picture.
constexpr double MostClear = 0.001;

void expectNoVoid(const Route& route) {
    const Drawn& d = drawn(route);
    ASSERT_TRUE(d.played) << d.why;
    ASSERT_EQ(d.shots.size(), static_cast<size_t>(route.turns / route.voidEvery))
        << "every picture was drawn";
    int32_t bad = 0;
    for (const Shot& s : d.shots) {
        if (s.clearShare > MostClear && ++bad <= 5)
            ADD_FAILURE() << "turn " << s.turn << ": " << s.clearShare * 100
                          << "% of the picture is empty space";
    }
    EXPECT_EQ(bad, 0);
}

void expectAsBefore(const Route& route) {
    if (!isReferenceDriver())
        GTEST_SKIP() << "the checksums were taken on " << ReferenceRenderer << ", " << ReferenceVersion
                     << "; this GL is " << demoGlIdentity();
    const Drawn& d = drawn(route);
    ASSERT_TRUE(d.played) << d.why;
    std::map<int32_t, uint64_t> expected = references(route.name);
    ASSERT_EQ(expected.size(), static_cast<size_t>(route.turns / route.referenceEvery))
        << "reference_pictures.txt";
    std::map<int32_t, uint64_t> got;
    for (const Shot& s : d.shots)
        if (s.turn % route.referenceEvery == 0) got[s.turn] = s.checksum;
    for (const auto& [turn, checksum] : expected) {
        ASSERT_TRUE(got.count(turn)) << "no picture for turn " << turn;
        EXPECT_EQ(got[turn], checksum)
            << route.name << " turn " << turn << " differs (now " << route.name << " " << turn << " 0x"
            << std::hex << got[turn] << "); kept in " << keptFolder(route).string();
    }
    for (const Shot& s : d.shots) {
        if (s.turn % route.referenceEvery != 0) continue;
        const PictureDifference& f = s.fromReference;
        EXPECT_TRUE(f.rounded <= MaxRoundedPixels && f.cracks <= MaxCrackPixels && f.other == 0)
            << route.name << " turn " << s.turn
            << ": the game's picture differs from the reference drawing on " << f.rounded
            << " pixels by 1/255, " << f.cracks << " in cracks and " << f.other << " others";
    }
}

TEST(DemoRoutePictures, NeverShowTheVoid) { expectNoVoid(TheRoute); }
TEST(DemoRoutePictures, LookAsTheyDid) { expectAsBefore(TheRoute); }
TEST(DemoLookPictures, NeverShowTheVoid) { expectNoVoid(TheLook); }
TEST(DemoLookPictures, LookAsTheyDid) { expectAsBefore(TheLook); }

}  // namespace
