// Turns the bytes of whole WAVE frames into stereo 16-bit frames: every
// encoding to 16 bits, mono onto both sides, more channels folded into two.
#pragma once
#include <array>
#include <cstdint>

#include "sound/decoder.h"
#include "sound/wave_format.h"

// How much of each source channel goes to the left and to the right; each
// side's weights add up to 1, so a fold never clips.
struct Downmix {
    std::array<float, MaxWaveChannels> left{};
    std::array<float, MaxWaveChannels> right{};
};

// Speakers by the WAVE channel mask (the file's own, or the usual one for
// the channel count when it names none): left-hand speakers to the left,
// right-hand ones to the right, centre speakers to both at -3 dB, the
// low-frequency channel left out.
Downmix downmixFor(int32_t channels, uint32_t channelMask);

class FrameUnpacker {
public:
    explicit FrameUnpacker(const WaveLayout& layout);
    // bytes holds frames whole frames of the layout.
    void unpack(const uint8_t* bytes, int32_t frames, StereoFrame* out) const;

private:
    SampleEncoding encoding;
    int32_t channels;
    Downmix downmix;
};

// One sample of each encoding as a signed 16-bit value: 8-bit b is
// b * 257 - 32768, wider integers keep their top 16 bits, floats are scaled
// by 32768, rounded and clamped (NaN is silence).
int16_t sampleFromFloat(double value);
