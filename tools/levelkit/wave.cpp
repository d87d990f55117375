/*
 * Builds a PCM WAVE file in memory, and the sine samples to fill one. toneSamples makes
 * interleaved 16-bit samples and makeWave wraps them, narrowing to 8 bits if asked. The sizes are
 * worked out before the first byte is appended, so no header field is patched later.
 */
#include "tools/levelkit/wave.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void putTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<uint8_t> makeWave(const WaveFormat& f, const std::vector<int16_t>& samples) {
    uint32_t bytesPerSample = f.bitsPerSample / 8;
    uint32_t dataSize = static_cast<uint32_t>(samples.size()) * bytesPerSample;
    std::vector<uint8_t> out;
    putTag(out, "RIFF");
    // Counts all that follows this field: "WAVE", the two chunk headers, the format body, the
    // samples and their pad byte. Three 8-bit samples give 36 + 3 + 1 = 40.
    put32(out, 4 + 8 + 16 + 8 + dataSize + (dataSize & 1));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, f.channels);
    put32(out, f.sampleRate);
    put32(out, f.sampleRate * f.channels * bytesPerSample);
    put16(out, static_cast<uint16_t>(f.channels * bytesPerSample));
    put16(out, f.bitsPerSample);
    putTag(out, "data");
    put32(out, dataSize);
    for (int16_t s : samples) {
        // -32768 becomes 0, silence 128 and 32767 becomes 255.
        if (f.bitsPerSample == 8)
            out.push_back(static_cast<uint8_t>((s >> 8) + 128));
        else
            put16(out, static_cast<uint16_t>(s));
    }
    if (dataSize & 1) out.push_back(0);  // chunks are word-aligned
    return out;
}

std::vector<int16_t> toneSamples(const WaveFormat& f, double frequency, double seconds, double amplitude) {
    size_t frames = static_cast<size_t>(seconds * f.sampleRate);
    // A hundredth of a second, 220 frames at 22050, but at most half the tone so that the two
    // ramps cannot overlap.
    size_t fade = std::min<size_t>(frames / 2, f.sampleRate / 100);
    std::vector<int16_t> out;
    out.reserve(frames * f.channels);
    for (size_t i = 0; i < frames; ++i) {
        double envelope = 1.0;
        if (fade > 0) envelope = std::min({1.0, double(i) / fade, double(frames - 1 - i) / fade});
        double v = std::sin(2.0 * 3.14159265358979 * frequency * double(i) / f.sampleRate);
        int16_t s = static_cast<int16_t>(std::lround(v * amplitude * envelope * 32767.0));
        for (int c = 0; c < f.channels; ++c) out.push_back(s);
    }
    return out;
}
