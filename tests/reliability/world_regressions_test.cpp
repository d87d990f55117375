// The seed levels of the whole-logic fuzz target with a few control streams,
// through its entry point on every test run (its kept inputs are replayed by
// kept_inputs_test.cpp). The entry point traps on a fault.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/reliability/levels.h"
#include "tools/levelkit/writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<uint8_t> withControls(const std::vector<uint8_t>& level, uint8_t pattern) {
    std::vector<uint8_t> input{255};  // the full number of control steps
    input.insert(input.end(), level.begin(), level.end());
    for (int i = 0; i < 300; ++i) input.push_back(static_cast<uint8_t>(pattern ^ (i / 40)));
    return input;
}

TEST(WorldRegressions, SeedLevelsRunWithHeldControls) {
    const std::vector<uint8_t> levels[] = {writeLevel(objectsLevel()), writeLevel(hallLevel())};
    for (const auto& level : levels)
        for (uint8_t pattern : {0x01, 0x11, 0x05, 0x41, 0x83, 0x2A}) {
            std::vector<uint8_t> input = withControls(level, pattern);
            LLVMFuzzerTestOneInput(input.data(), input.size());
        }
}

}  // namespace
