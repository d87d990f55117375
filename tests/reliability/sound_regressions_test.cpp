// Inputs kept because they once broke the sound fuzz target (a damaged Ogg
// stream that took stb_vorbis into undefined behaviour, and the like),
// replayed through the same entry point on every test run. The entry point
// traps on a fault; the sanitizer build reports anything undefined.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

TEST(SoundRegressions, EveryKeptInputRunsThrough) {
    std::filesystem::path folder = KESTRUNE_SOUND_REGRESSIONS;
    size_t replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        SCOPED_TRACE(entry.path().string());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        ++replayed;
    }
    EXPECT_GT(replayed, 0u);
}

}  // namespace
