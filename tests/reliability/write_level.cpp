// Writes the objects level (the character, objects, a launcher, triggers,
// sounds) to the file named, and with a second name a few seconds of music
// as Ogg Vorbis, for the soak and thread-sanitizer runs.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/reliability/levels.h"
#include "tools/levelkit/writer.h"
#include "tools/oggenc/oggenc.h"

namespace {

bool writeMusic(const char* path) {
    const int32_t rate = 44100, frames = rate * 3;
    std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
    for (int32_t i = 0; i < frames; ++i) {
        float t = static_cast<float>(i) / rate;
        samples[2 * i] = static_cast<int16_t>(8000.0f * std::sin(2.0f * 3.14159265f * 330.0f * t));
        samples[2 * i + 1] = static_cast<int16_t>(8000.0f * std::sin(2.0f * 3.14159265f * 440.0f * t));
    }
    std::vector<uint8_t> ogg;
    std::string message;
    if (!encodeOggVorbis(samples.data(), frames, 2, rate, 0.2f, ogg, message)) {
        std::fprintf(stderr, "kestrune-reliability-level: %s\n", message.c_str());
        return false;
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(ogg.data()), static_cast<std::streamsize>(ogg.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: kestrune-reliability-level LEVEL [MUSIC]\n");
        return 2;
    }
    if (!saveLevel(objectsLevel(), argv[1])) {
        std::fprintf(stderr, "kestrune-reliability-level: cannot write %s\n", argv[1]);
        return 1;
    }
    if (argc == 3 && !writeMusic(argv[2])) {
        std::fprintf(stderr, "kestrune-reliability-level: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
