// Turns the bytes of whole WAVE frames into stereo 16-bit frames: every
// encoding to 16 bits, mono onto both sides, more channels folded into two.
#pragma once
#include <cstdint>

#include "sound/decoder.h"
#include "sound/speaker_fold.h"
#include "sound/wave_format.h"

static_assert(MaxWaveChannels <= MaxFoldChannels, "every WAVE channel count folds");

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
// (b - 128) * 256, so that 128 is silence, wider integers keep their top 16 bits, floats are scaled
// by 32768, rounded and clamped (NaN is silence).
int16_t sampleFromFloat(double value);
