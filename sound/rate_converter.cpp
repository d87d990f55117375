#include "sound/rate_converter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Four floats: two stereo frames, or two frames' coefficients (each written
// for left and right). GCC and Clang turn these into SIMD where there is one.
typedef float Float4 __attribute__((vector_size(16)));

Float4 load4(const float* p) {
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Left and right sums of `taps` frames (a multiple of 8) times one row of
// coefficients. Four sums in flight keep the adds from waiting on each other.
void dotRow(const float* frames, const float* row, int32_t taps, float& left, float& right) {
    Float4 a = {0, 0, 0, 0}, b = a, c = a, d = a;
    for (int32_t i = 0; i < taps * 2; i += 16) {
        a += load4(frames + i) * load4(row + i);
        b += load4(frames + i + 4) * load4(row + i + 4);
        c += load4(frames + i + 8) * load4(row + i + 8);
        d += load4(frames + i + 12) * load4(row + i + 12);
    }
    Float4 s = (a + b) + (c + d);
    left = s[0] + s[2];
    right = s[1] + s[3];
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same sums eight floats at a time on processors with AVX: lanes 0-3 of
// ab are dotRow's a and lanes 4-7 its b (cd likewise), and there is no fused
// multiply-add, so every processor gives the same bits.
typedef float Float8 __attribute__((vector_size(32)));

__attribute__((target("avx"))) void dotRowAvx(const float* frames, const float* row, int32_t taps,
                                              float& left, float& right) {
    Float8 ab = {0, 0, 0, 0, 0, 0, 0, 0}, cd = ab;
    for (int32_t i = 0; i < taps * 2; i += 16) {
        Float8 f0, f1, r0, r1;
        std::memcpy(&f0, frames + i, sizeof f0);
        std::memcpy(&f1, frames + i + 8, sizeof f1);
        std::memcpy(&r0, row + i, sizeof r0);
        std::memcpy(&r1, row + i + 8, sizeof r1);
        ab += f0 * r0;
        cd += f1 * r1;
    }
    Float4 s = (Float4{ab[0], ab[1], ab[2], ab[3]} + Float4{ab[4], ab[5], ab[6], ab[7]}) +
               (Float4{cd[0], cd[1], cd[2], cd[3]} + Float4{cd[4], cd[5], cd[6], cd[7]});
    left = s[0] + s[2];
    right = s[1] + s[3];
}

using DotRow = void (*)(const float*, const float*, int32_t, float&, float&);
// Chosen while statics are made, so the processor is asked first.
DotRow chooseDot() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") ? dotRowAvx : dotRow;
}
const DotRow dot = chooseDot();
#else
void (*const dot)(const float*, const float*, int32_t, float&, float&) = dotRow;
#endif

// Rounded to nearest and held to 16 bits, without a branch or a library
// call per sample.
int16_t toSample(float v) {
    v = v > 32767.0f ? 32767.0f : v;
    v = v < -32768.0f ? -32768.0f : v;
    return static_cast<int16_t>(static_cast<int32_t>(v + std::copysign(0.5f, v)));
}

}  // namespace

Conversion conversionFor(int32_t sourceRate, bool repeatWholeRatios) {
    if (sourceRate == OutputRate) return ConversionCopy;
    if (repeatWholeRatios && sourceRate > 0 && OutputRate % sourceRate == 0) return ConversionRepeat;
    return ConversionFilter;
}

RateConverter::RateConverter(int32_t rate, Conversion c)
    : sourceRate(std::max(rate, 1)), conversion(c), repeatCount(std::max(OutputRate / sourceRate, 1)) {
    if (conversion != ConversionFilter) return;
    filter = sincFilterFor(sourceRate);
    phaseStep = sourceRate / filter->phaseUnit;
    phaseWrap = OutputRate / filter->phaseUnit;
    // The first output frame is centred on source frame 0, with silence before it.
    int32_t before = filter->taps / 2 - 1;
    history.assign(static_cast<size_t>(filter->taps + block.size()) * 2, 0.0f);
    historyStart = -before;
    historyFrames = before;
}

int64_t RateConverter::outputFrames(int64_t sourceFrames) const {
    switch (conversion) {
        case ConversionCopy: return sourceFrames;
        case ConversionRepeat: return sourceFrames * repeatCount;
        case ConversionFilter: return (sourceFrames * OutputRate + sourceRate - 1) / sourceRate;
    }
    return 0;
}

int32_t RateConverter::convert(FrameSource& source, StereoFrame* out, int32_t count) {
    if (count <= 0) return 0;
    switch (conversion) {
        case ConversionCopy: return copy(source, out, count);
        case ConversionRepeat: return repeat(source, out, count);
        case ConversionFilter: return filtered(source, out, count);
    }
    return 0;
}

int32_t RateConverter::copy(FrameSource& source, StereoFrame* out, int32_t count) {
    int32_t written = 0;
    while (written < count) {
        int32_t got = source.readFrames(out + written, count - written);
        if (got <= 0) break;
        written += got;
    }
    return written;
}

// Whole frames go straight from the block; a held frame whose copies did not
// fit is finished by the next call.
int32_t RateConverter::repeat(FrameSource& source, StereoFrame* out, int32_t count) {
    int32_t written = std::min(repeatsLeft, count);
    std::fill_n(out, written, current);
    repeatsLeft -= written;
    while (written < count) {
        if (blockAt == blockCount && !refill(source)) break;
        int32_t whole = std::min(blockCount - blockAt, (count - written) / repeatCount);
        for (int32_t i = 0; i < whole; ++i) {
            StereoFrame frame = block[blockAt + i];
            for (int32_t r = 0; r < repeatCount; ++r) out[written++] = frame;
        }
        blockAt += whole;
        if (whole == 0) {
            current = block[blockAt++];
            int32_t n = count - written;
            std::fill_n(out + written, n, current);
            written += n;
            repeatsLeft = repeatCount - n;
        }
    }
    return written;
}

bool RateConverter::refill(FrameSource& source) {
    blockAt = 0;
    blockCount = std::max(source.readFrames(block.data(), static_cast<int32_t>(block.size())), 0);
    return blockCount > 0;
}

void RateConverter::extendHistory(FrameSource& source, int64_t end) {
    int32_t capacity = static_cast<int32_t>(history.size() / 2);
    while (historyStart + historyFrames < end) {
        // Drop the frames no output frame reads any more.
        int64_t keepFrom = at - (filter->taps / 2 - 1);
        if (historyFrames == capacity && keepFrom > historyStart) {
            int32_t drop = static_cast<int32_t>(keepFrom - historyStart);
            std::memmove(history.data(), history.data() + drop * 2,
                         static_cast<size_t>(historyFrames - drop) * 2 * sizeof(float));
            historyStart += drop;
            historyFrames -= drop;
        }
        int32_t room = std::min<int32_t>(capacity - historyFrames, static_cast<int32_t>(block.size()));
        int32_t got = sourceFrames < 0 ? std::max(source.readFrames(block.data(), room), 0) : 0;
        if (got == 0 && sourceFrames < 0) sourceFrames = historyStart + historyFrames;
        float* to = history.data() + static_cast<size_t>(historyFrames) * 2;
        for (int32_t i = 0; i < got; ++i) {
            to[2 * i] = block[i].left;
            to[2 * i + 1] = block[i].right;
        }
        // Past the end, silence, as much as the window needs.
        int32_t silent = got > 0 ? 0
                                 : std::min<int32_t>(
                                       room, static_cast<int32_t>(end - historyStart - historyFrames));
        std::fill_n(to + got * 2, silent * 2, 0.0f);
        historyFrames += got + silent;
    }
}

StereoFrame RateConverter::filteredFrame() const {
    const SincFilter& f = *filter;
    const float* frames = history.data() + (at - (f.taps / 2 - 1) - historyStart) * 2;
    float left, right;
    if (f.exact) {
        dot(frames, f.row(phase), f.taps, left, right);
    } else {
        // Between two rows: each row's output, weighted by the distance.
        int64_t scaled = static_cast<int64_t>(phase) * f.phases;
        int32_t r = static_cast<int32_t>(scaled / OutputRate);
        float weight = static_cast<float>(scaled % OutputRate) / OutputRate;
        float l0, r0, l1, r1;
        dot(frames, f.row(r), f.taps, l0, r0);
        dot(frames, f.row(r + 1), f.taps, l1, r1);
        left = l0 + (l1 - l0) * weight;
        right = r0 + (r1 - r0) * weight;
    }
    return {toSample(left), toSample(right)};
}

// Output frame j lies at j * sourceRate / 44100 source frames and is the
// filtered sum of the taps source frames around it.
int32_t RateConverter::filtered(FrameSource& source, StereoFrame* out, int32_t count) {
    int32_t ahead = filter->taps / 2 + 1;  // frames read past `at`, it included
    int32_t written = 0;
    while (written < count) {
        if (at + ahead > historyStart + historyFrames) extendHistory(source, at + ahead);
        if (sourceFrames >= 0 && at >= sourceFrames) break;
        out[written++] = filteredFrame();
        for (phase += phaseStep; phase >= phaseWrap; phase -= phaseWrap) ++at;
    }
    return written;
}
