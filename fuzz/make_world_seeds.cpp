// Writes the starting points for fuzzing the whole game logic: levels with
// the character, switchable objects, a launcher, triggers, fixed camera
// spots, sprites and sounds, each followed by a stream of control bytes (see
// world_fuzz.cpp for the input layout). With a second argument naming a
// level file (the demo level), that level is written as a seed too.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/reliability/levels.h"
#include "tools/levelkit/writer.h"

namespace {

constexpr size_t MaxSteps = 300;

// Control bytes: bit 0 forward, 1 back, 2 left, 3 right, 4 jump, 5 walk,
// 6 action, 7 look.
std::vector<uint8_t> controls(uint32_t seed) {
    std::vector<uint8_t> c(MaxSteps);
    uint32_t s = seed * 2654435761u + 1;
    uint8_t held = 1;
    for (size_t i = 0; i < c.size(); ++i) {
        s = s * 1664525u + 1013904223u;
        if ((s >> 28) == 0) held = static_cast<uint8_t>(s >> 16);
        c[i] = held;
    }
    return c;
}

std::vector<uint8_t> seedInput(const std::vector<uint8_t>& level, uint32_t controlSeed) {
    std::vector<uint8_t> out;
    out.push_back(255);  // MaxSteps control bytes at the tail
    out.insert(out.end(), level.begin(), level.end());
    std::vector<uint8_t> c = controls(controlSeed);
    out.insert(out.end(), c.begin(), c.end());
    return out;
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : ".";
    struct Seed {
        const char* name;
        std::vector<uint8_t> level;
    };
    std::vector<Seed> seeds = {{"hall", writeLevel(hallLevel())}, {"objects", writeLevel(objectsLevel())}};
    if (argc > 2) {
        std::ifstream f(argv[2], std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        if (bytes.empty()) {
            std::fprintf(stderr, "kestrune-fuzz-world-seeds: cannot read %s\n", argv[2]);
            return 1;
        }
        seeds.push_back({"demo", std::move(bytes)});
    }
    for (const Seed& s : seeds)
        for (uint32_t c = 0; c < 3; ++c) {
            std::string path = folder + "/" + s.name + "_" + std::to_string(c) + ".bin";
            if (!writeBytes(path, seedInput(s.level, c))) {
                std::fprintf(stderr, "kestrune-fuzz-world-seeds: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    return 0;
}
