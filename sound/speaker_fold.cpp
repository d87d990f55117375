#include "sound/speaker_fold.h"

#include <cmath>
#include <iterator>

namespace {

enum Side { SideLeft, SideRight, SideCentre, SideNone };

// The speaker of each channel-mask bit, in bit order (front left, front
// right, front centre, low frequency, back left, back right, front left of
// centre, front right of centre, back centre, side left, side right, top
// centre, top front left, top front centre, top front right, top back left,
// top back centre, top back right).
const Side SpeakerSides[] = {
    SideLeft, SideRight, SideCentre, SideNone, SideLeft,   SideRight, SideLeft, SideRight,  SideCentre,
    SideLeft, SideRight, SideCentre, SideLeft, SideCentre, SideRight, SideLeft, SideCentre, SideRight,
};
constexpr int32_t Unplaced = -1;  // a channel without a named speaker: both sides, as a centre

// The usual speakers of a WAVE file that names none, by channel count.
uint32_t defaultMask(int32_t channels) {
    switch (channels) {
        case 3: return 0x007;  // front left, right, centre
        case 4: return 0x033;  // quad: front and back pairs
        case 5: return 0x037;  // 5.0
        case 6: return 0x03F;  // 5.1
        case 7: return 0x70F;  // 6.1
        case 8: return 0x63F;  // 7.1
        default: return 0;
    }
}

// Vorbis's channel order for 3 to 8 channels, as channel-mask bits: front
// left 0, front right 1, centre 2, low frequency 3, back left 4, back right
// 5, back centre 8, side left 9, side right 10.
const int32_t VorbisSpeakers[][8] = {
    {0, 2, 1},                  // 3: left, centre, right
    {0, 1, 4, 5},               // 4: quad
    {0, 2, 1, 4, 5},            // 5.0
    {0, 2, 1, 4, 5, 3},         // 5.1
    {0, 2, 1, 9, 10, 8, 3},     // 6.1
    {0, 2, 1, 9, 10, 4, 5, 3},  // 7.1
};

constexpr float CentreWeight = 0.70710678f;

void normalise(std::array<float, MaxFoldChannels>& weights, int32_t channels) {
    float sum = 0;
    for (int32_t c = 0; c < channels; ++c) sum += weights[c];
    // A side that no speaker feeds (every channel low-frequency) hears them all.
    for (int32_t c = 0; c < channels; ++c) weights[c] = sum > 0 ? weights[c] / sum : 1.0f / channels;
}

// speakers[c] is channel c's mask bit, or Unplaced.
Downmix downmixForSpeakers(const int32_t* speakers, int32_t channels) {
    Downmix d;
    for (int32_t c = 0; c < channels; ++c) {
        int32_t bit = speakers[c];
        Side side = bit >= 0 && bit < static_cast<int32_t>(std::size(SpeakerSides)) ? SpeakerSides[bit]
                                                                                    : SideCentre;
        d.left[c] = side == SideLeft ? 1.0f : side == SideCentre ? CentreWeight : 0.0f;
        d.right[c] = side == SideRight ? 1.0f : side == SideCentre ? CentreWeight : 0.0f;
    }
    normalise(d.left, channels);
    normalise(d.right, channels);
    return d;
}

}  // namespace

int16_t roundedSample(float v) {
    v = std::round(v);
    return static_cast<int16_t>(v < -32768.0f ? -32768.0f : v > 32767.0f ? 32767.0f : v);
}

Downmix downmixForMask(int32_t channels, uint32_t channelMask) {
    uint32_t mask = channelMask ? channelMask : defaultMask(channels);
    int32_t speakers[MaxFoldChannels];
    int32_t bit = 0;
    for (int32_t c = 0; c < channels && c < MaxFoldChannels; ++c) {
        // Channel c sits on the c-th speaker the mask names; channels past
        // the mask's speakers have no position.
        while (bit < 32 && !(mask >> bit & 1)) ++bit;
        speakers[c] = bit < 32 ? bit++ : Unplaced;
    }
    return downmixForSpeakers(speakers, channels);
}

Downmix downmixForVorbis(int32_t channels) {
    int32_t speakers[MaxFoldChannels];
    for (int32_t c = 0; c < channels && c < MaxFoldChannels; ++c)
        speakers[c] = channels >= 3 && channels <= 8 ? VorbisSpeakers[channels - 3][c] : Unplaced;
    return downmixForSpeakers(speakers, channels);
}
