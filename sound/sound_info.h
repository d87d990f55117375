// What a sound is, for people: its format, rate, channels and length, or why
// it will not play, found by opening it as play would.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/reader.h"

struct SoundDescription {
    std::string format;      // "PCM 16-bit", "float 32-bit, extensible", "Ogg Vorbis"; empty when unknown
    int32_t sampleRate = 0;  // of the first chained stream, for Ogg
    int32_t channels = 0;
    int64_t frames = 0;   // at the sound's own rate, all chained streams together
    int32_t streams = 0;  // chained Ogg streams that play; 1 for a WAVE file
    std::string problem;  // why it will not play; empty when it plays

    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
};

SoundDescription describeSound(std::unique_ptr<Reader> source);

// "mono", "stereo", "6 channels"
std::string channelsName(int32_t channels);
