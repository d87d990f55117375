// The sound fuzz target over the files sox and oggenc made, and over damaged
// copies of them: cut short at the places where a chunk walk, a header or a
// page breaks off, and WAVE headers with bytes changed.
#include <gtest/gtest.h>

#include <vector>

#include "tests/sound/sound_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void feed(const std::vector<uint8_t>& bytes) { LLVMFuzzerTestOneInput(bytes.data(), bytes.size()); }

TEST(SoundFuzzReplay, SoundFilesAndDamagedCopiesStayInsideTheirBytes) {
    for (const SoundFileRow& row : soundFileRows()) {
        SCOPED_TRACE(row.name);
        auto bytes = readSoundFile(row.name);
        feed(bytes);
        for (size_t cut :
             {size_t{3}, size_t{12}, size_t{20}, size_t{36}, size_t{44}, size_t{100}, bytes.size() / 2})
            if (cut < bytes.size())
                feed(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
        if (row.music) continue;
        // Every byte of the headers (sizes, tags, rates, channel counts) set
        // to values that break them.
        for (size_t at = 4; at < 80 && at < bytes.size(); ++at) {
            for (uint8_t value : {uint8_t{0x00}, uint8_t{0x01}, uint8_t{0x7F}, uint8_t{0xFF}}) {
                std::vector<uint8_t> damaged(
                    bytes.begin(), bytes.begin() + std::min<long>(4000, static_cast<long>(bytes.size())));
                damaged[at] = value;
                feed(damaged);
            }
        }
    }
}

}  // namespace
