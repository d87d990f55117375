/*
 * Turns interleaved sample bytes into 16-bit stereo frames. The encoding is chosen once per block,
 * which selects a loop compiled for that sample type, so nothing is decided again for each sample.
 * Mono is copied to both sides, stereo passes straight through, and wider layouts are folded with
 * weights worked out at construction. Samples are brought to 16 bits before the fold, whatever
 * their source width.
 */
#include "sound/wave_frames.h"

#include <cmath>
#include <cstring>

namespace {

// Spreads the byte over the 16-bit range: 0 gives -32768 and 255 gives 32512.
struct Unsigned8 {
    static constexpr int32_t Bytes = 1;
    // 128 is silence: centred, so a sample that ends or fades leaves no offset behind.
    static int16_t sample(const uint8_t* p) { return static_cast<int16_t>((p[0] - 128) * 256); }
};
// Built byte by byte, so the address needs no alignment; the cast restores the sign, as FF FF
// becomes 65535 and then -1.
struct Signed16 {
    static constexpr int32_t Bytes = 2;
    static int16_t sample(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }
};
// The lowest byte, p[0], is dropped without rounding: FF 00 80 gives 0x8000, which is -32768.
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
        // Copied rather than read through a cast pointer, since sample data may start at an
        // address not aligned for a float.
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
            out[i] = foldFrame(d, channels, [frame](int32_t c) { return E::sample(frame + c * E::Bytes); });
        }
    }
}

}  // namespace

int16_t sampleFromFloat(double value) {
    // NaN fails both comparisons of the clamp below and would reach the integer cast, which is
    // undefined for it.
    if (!(value == value)) return 0;
    // Clamped while still a double, so infinities are held too: 0.5 gives 16384, while 1.0 gives
    // 32768 and is held at 32767.
    double v = std::round(value * 32768.0);
    return static_cast<int16_t>(v < -32768.0 ? -32768.0 : v > 32767.0 ? 32767.0 : v);
}

FrameUnpacker::FrameUnpacker(const WaveLayout& layout)
    : encoding(layout.encoding), channels(layout.channels) {
    // For one or two channels the weights stay zero, which is harmless because unpackAs reads them
    // only for wider layouts.
    if (channels > 2) downmix = downmixForMask(channels, layout.channelMask);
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
