// Inputs kept because they once broke a fuzz target (a damaged Ogg stream
// that took stb_vorbis into undefined behaviour, a trace whose positions ran
// past the int range, and the like), replayed through the same entry point
// on every test run. Each test program is built with one target's entry
// point and its folder of kept inputs. The entry point traps on a fault; the
// sanitizer build reports anything undefined.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

TEST(KeptInputs, EveryKeptInputRunsThrough) {
    std::filesystem::path folder = KESTRUNE_KEPT_INPUTS;
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        SCOPED_TRACE(entry.path().string());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
}

}  // namespace
