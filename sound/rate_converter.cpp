#include "sound/rate_converter.h"

#include <algorithm>

namespace {

// The frame a fraction phase / 44100 of the way from a to b, in integers so
// that every platform gives the same bits.
int16_t between(int16_t a, int16_t b, int32_t phase) {
    return static_cast<int16_t>(a + static_cast<int64_t>(b - a) * phase / OutputRate);
}

StereoFrame between(StereoFrame a, StereoFrame b, int32_t phase) {
    return {between(a.left, b.left, phase), between(a.right, b.right, phase)};
}

}  // namespace

Conversion conversionFor(int32_t sourceRate, bool repeatWholeRatios) {
    if (sourceRate == OutputRate) return ConversionCopy;
    if (repeatWholeRatios && sourceRate > 0 && OutputRate % sourceRate == 0) return ConversionRepeat;
    return ConversionInterpolate;
}

RateConverter::RateConverter(int32_t rate, Conversion c)
    : sourceRate(std::max(rate, 1)), conversion(c), repeatCount(std::max(OutputRate / sourceRate, 1)) {}

int32_t RateConverter::convert(FrameSource& source, StereoFrame* out, int32_t count) {
    if (count <= 0) return 0;
    switch (conversion) {
        case ConversionCopy: return copy(source, out, count);
        case ConversionRepeat: return repeat(source, out, count);
        case ConversionInterpolate: return interpolate(source, out, count);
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

// Output frame j lies at j * sourceRate / 44100 source frames; `phase` keeps
// the fraction exactly, so long sounds do not drift. The last source frame
// is held for its own length.
int32_t RateConverter::interpolate(FrameSource& source, StereoFrame* out, int32_t count) {
    if (!started) {
        started = true;
        ended = !take(source, current);
        haveNext = !ended && take(source, next);
        if (!haveNext) next = current;
    }
    int32_t written = 0;
    while (written < count && !ended) {
        out[written++] = between(current, next, phase);
        phase += sourceRate;
        while (phase >= OutputRate) {
            phase -= OutputRate;
            if (!haveNext) {
                ended = true;
                break;
            }
            current = next;
            haveNext = take(source, next);
            if (!haveNext) next = current;
        }
    }
    return written;
}

bool RateConverter::refill(FrameSource& source) {
    blockAt = 0;
    blockCount = std::max(source.readFrames(block.data(), static_cast<int32_t>(block.size())), 0);
    return blockCount > 0;
}

bool RateConverter::take(FrameSource& source, StereoFrame& frame) {
    if (blockAt == blockCount && !refill(source)) return false;
    frame = block[blockAt++];
    return true;
}
