// The one fold of many channels into two, shared by every decoder: each
// channel goes to the sides its speaker stands on, and each side's weights
// add up to 1, so a fold never clips a stream that does not clip itself.
#pragma once
#include <array>
#include <cstdint>

#include "sound/decoder.h"

constexpr int32_t MaxFoldChannels = 32;

// How much of each source channel goes to the left and to the right.
struct Downmix {
    std::array<float, MaxFoldChannels> left{};
    std::array<float, MaxFoldChannels> right{};
};

// Speakers by the WAVE channel mask (the file's own, or the usual one for
// the channel count when it names none).
Downmix downmixForMask(int32_t channels, uint32_t channelMask);
// Speakers in Vorbis's own channel order for 3 to 8 channels (front left,
// centre, front right, ...); more channels than 8 have no named positions.
Downmix downmixForVorbis(int32_t channels);

int16_t roundedSample(float v);

// One frame of `channels` samples (sample(c) gives channel c as a 16-bit
// value) folded to stereo.
template <typename Sample>
StereoFrame foldFrame(const Downmix& d, int32_t channels, Sample sample) {
    float left = 0, right = 0;
    for (int32_t c = 0; c < channels; ++c) {
        float s = sample(c);
        left += d.left[c] * s;
        right += d.right[c] * s;
    }
    return {roundedSample(left), roundedSample(right)};
}
