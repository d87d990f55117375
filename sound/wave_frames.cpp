#include "sound/wave_frames.h"

#include <cmath>
#include <cstring>

namespace {

enum Side { SideLeft, SideRight, SideCentre, SideNone };

// The speaker of each channel-mask bit, in bit order (front left, front
// right, front centre, low frequency, back left, back right, front left of
// centre, front right of centre, back centre, side left, side right, top
// centre, top front left, top front centre, top front right, top back left,
// top back centre, top back right).
const Side SpeakerSides[] = {
    SideLeft, SideRight, SideCentre, SideNone, SideLeft, SideRight, SideLeft, SideRight, SideCentre,
    SideLeft, SideRight, SideCentre, SideLeft, SideCentre, SideRight, SideLeft, SideCentre, SideRight,
};

// The usual speakers of a file that names none, by channel count.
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

constexpr float CentreWeight = 0.70710678f;

void normalise(std::array<float, MaxWaveChannels>& weights, int32_t channels) {
    float sum = 0;
    for (int32_t c = 0; c < channels; ++c) sum += weights[c];
    // A side that no speaker feeds (every channel low-frequency) hears them all.
    for (int32_t c = 0; c < channels; ++c) weights[c] = sum > 0 ? weights[c] / sum : 1.0f / channels;
}

struct Unsigned8 {
    static constexpr int32_t Bytes = 1;
    static int16_t sample(const uint8_t* p) { return static_cast<int16_t>(p[0] * 257 - 32768); }
};
struct Signed16 {
    static constexpr int32_t Bytes = 2;
    static int16_t sample(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }
};
struct Signed24 {
    static constexpr int32_t Bytes = 3;
    static int16_t sample(const uint8_t* p) { return static_cast<int16_t>(p[1] | p[2] << 8); }
};
struct Signed32 {
    static constexpr int32_t Bytes = 4;
    static int16_t sample(const uint8_t* p) { return static_cast<int16_t>(p[2] | p[3] << 8); }
};
struct Float32 {
    static constexpr int32_t Bytes = 4;
    static int16_t sample(const uint8_t* p) {
        float v;
        std::memcpy(&v, p, sizeof v);
        return sampleFromFloat(v);
    }
};
struct Float64 {
    static constexpr int32_t Bytes = 8;
    static int16_t sample(const uint8_t* p) {
        double v;
        std::memcpy(&v, p, sizeof v);
        return sampleFromFloat(v);
    }
};

int16_t clamped(float v) {
    v = std::round(v);
    return static_cast<int16_t>(v < -32768.0f ? -32768.0f : v > 32767.0f ? 32767.0f : v);
}

template <typename E>
void unpackAs(const uint8_t* in, int32_t frames, int32_t channels, const Downmix& d, StereoFrame* out) {
    if (channels == 1) {
        for (int32_t i = 0; i < frames; ++i) {
            int16_t s = E::sample(in + i * E::Bytes);
            out[i] = {s, s};
        }
    } else if (channels == 2) {
        for (int32_t i = 0; i < frames; ++i)
            out[i] = {E::sample(in + 2 * i * E::Bytes), E::sample(in + (2 * i + 1) * E::Bytes)};
    } else {
        for (int32_t i = 0; i < frames; ++i) {
            const uint8_t* frame = in + i * channels * E::Bytes;
            float left = 0, right = 0;
            for (int32_t c = 0; c < channels; ++c) {
                float s = E::sample(frame + c * E::Bytes);
                left += d.left[c] * s;
                right += d.right[c] * s;
            }
            out[i] = {clamped(left), clamped(right)};
        }
    }
}

}  // namespace

int16_t sampleFromFloat(double value) {
    if (!(value == value)) return 0;
    double v = std::round(value * 32768.0);
    return static_cast<int16_t>(v < -32768.0 ? -32768.0 : v > 32767.0 ? 32767.0 : v);
}

Downmix downmixFor(int32_t channels, uint32_t channelMask) {
    Downmix d;
    uint32_t mask = channelMask ? channelMask : defaultMask(channels);
    int32_t bit = 0;
    for (int32_t c = 0; c < channels; ++c) {
        // Channel c sits on the c-th speaker the mask names; channels past
        // the mask's speakers have no position and go to both sides.
        while (bit < 32 && !(mask >> bit & 1)) ++bit;
        Side side = bit < static_cast<int32_t>(std::size(SpeakerSides)) ? SpeakerSides[bit] : SideCentre;
        if (bit < 32) ++bit;
        d.left[c] = side == SideLeft ? 1.0f : side == SideCentre ? CentreWeight : 0.0f;
        d.right[c] = side == SideRight ? 1.0f : side == SideCentre ? CentreWeight : 0.0f;
    }
    normalise(d.left, channels);
    normalise(d.right, channels);
    return d;
}

FrameUnpacker::FrameUnpacker(const WaveLayout& layout)
    : encoding(layout.encoding), channels(layout.channels) {
    if (channels > 2) downmix = downmixFor(channels, layout.channelMask);
}

void FrameUnpacker::unpack(const uint8_t* in, int32_t frames, StereoFrame* out) const {
    switch (encoding) {
        case EncodingUnsigned8: return unpackAs<Unsigned8>(in, frames, channels, downmix, out);
        case EncodingSigned16: return unpackAs<Signed16>(in, frames, channels, downmix, out);
        case EncodingSigned24: return unpackAs<Signed24>(in, frames, channels, downmix, out);
        case EncodingSigned32: return unpackAs<Signed32>(in, frames, channels, downmix, out);
        case EncodingFloat32: return unpackAs<Float32>(in, frames, channels, downmix, out);
        case EncodingFloat64: return unpackAs<Float64>(in, frames, channels, downmix, out);
    }
}
