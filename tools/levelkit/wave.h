// RIFF WAVE files with PCM data, as the level's sound samples are stored,
// and synthesised tones to fill them.
#pragma once
#include <cstdint>
#include <vector>

struct WaveFormat {
    uint32_t sampleRate = 22050;  // 11025, 22050 or 44100
    uint16_t bitsPerSample = 16;  // 8 (unsigned) or 16 (signed)
    uint16_t channels = 1;        // 1 or 2
};

// A complete file: "RIFF" size "WAVE", a 16-byte "fmt " chunk, a "data" chunk.
// samples are signed 16-bit, interleaved when stereo; 8-bit files keep the
// high byte, offset to unsigned.
std::vector<uint8_t> makeWave(const WaveFormat& format, const std::vector<int16_t>& samples);

// A sine tone of `seconds` with a short fade at both ends so it starts and
// stops without a click; stereo puts the same tone on both sides.
std::vector<int16_t> toneSamples(const WaveFormat& format, double frequency, double seconds,
                                 double amplitude = 0.5);

inline std::vector<uint8_t> toneWave(const WaveFormat& format, double frequency, double seconds,
                                     double amplitude = 0.5) {
    return makeWave(format, toneSamples(format, frequency, seconds, amplitude));
}

// A noise source for synthesised sounds: the same seed gives the same
// values, so a sound made with it is the same in every build. next() is
// -1..1.
struct NoiseSource {
    uint32_t state;
    double next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    }
};
