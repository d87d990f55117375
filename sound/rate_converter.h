// Brings stereo frames at a source's own rate to the output rate of 44100 Hz.
#pragma once
#include <array>
#include <cstdint>

#include "sound/decoder.h"

// What a decoder hands its RateConverter: frames at the source's rate.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    // Writes at most count source frames to out; 0 when the source has ended.
    virtual int32_t readFrames(StereoFrame* out, int32_t count) = 0;
};

enum Conversion {
    ConversionCopy,         // the source is at the output rate already
    ConversionRepeat,       // each source frame is written 44100 / rate times
    ConversionInterpolate,  // linear interpolation between neighbouring frames
};

// Level samples at a rate that divides 44100 keep their sample-and-hold
// output, frame for frame, because stored levels were made to sound that
// way; every other rate, and all music, is interpolated.
Conversion conversionFor(int32_t sourceRate, bool repeatWholeRatios);

class RateConverter {
public:
    // sourceRate must be at least 1.
    RateConverter(int32_t sourceRate, Conversion conversion);

    // Writes at most count output frames; fewer only when the source has
    // ended, 0 once everything is out. N source frames give
    // ceil(N * 44100 / sourceRate) output frames, whatever the counts asked.
    int32_t convert(FrameSource& source, StereoFrame* out, int32_t count);

private:
    int32_t copy(FrameSource& source, StereoFrame* out, int32_t count);
    int32_t repeat(FrameSource& source, StereoFrame* out, int32_t count);
    int32_t interpolate(FrameSource& source, StereoFrame* out, int32_t count);
    // The next source frame, read ahead in blocks; false at the end.
    bool take(FrameSource& source, StereoFrame& frame);
    // Reads the next block of source frames; false at the end.
    bool refill(FrameSource& source);

    int32_t sourceRate;
    Conversion conversion;
    int32_t repeatCount;       // ConversionRepeat: copies of each source frame
    int32_t repeatsLeft = 0;   // copies of `current` still to write
    int32_t phase = 0;         // ConversionInterpolate: 44100ths of a source frame past `current`
    bool started = false;
    bool haveNext = false;     // `next` is a real frame, not the end
    bool ended = false;
    StereoFrame current, next;
    std::array<StereoFrame, 256> block;
    int32_t blockCount = 0, blockAt = 0;
};
