// Brings stereo frames at a source's own rate to the output rate of 44100 Hz.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "sound/decoder.h"
#include "sound/sinc_filter.h"

// What a decoder hands its RateConverter: frames at the source's rate.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    // Writes at most count source frames to out; 0 when the source has ended.
    virtual int32_t readFrames(StereoFrame* out, int32_t count) = 0;
};

enum Conversion {
    ConversionCopy,    // the source is at the output rate already
    ConversionRepeat,  // each source frame is written 44100 / rate times
    ConversionFilter,  // band-limited: a windowed-sinc filter (sound/sinc_filter.h)
};

// Level samples at a rate that divides 44100 keep their sample-and-hold
// output, frame for frame, because stored levels were made to sound that
// way; every other rate, and all music, is filtered.
Conversion conversionFor(int32_t sourceRate, bool repeatWholeRatios);

class RateConverter {
public:
    // sourceRate must be at least 1. A filtering converter allocates here,
    // never in convert, so the audio thread may use it.
    RateConverter(int32_t sourceRate, Conversion conversion);

    // Writes at most count output frames; fewer only when the source has
    // ended, 0 once everything is out. N source frames give
    // ceil(N * 44100 / sourceRate) output frames, whatever the counts asked.
    int32_t convert(FrameSource& source, StereoFrame* out, int32_t count);

    bool filters() const { return conversion == ConversionFilter; }
    // The output frames that sourceFrames source frames give.
    int64_t outputFrames(int64_t sourceFrames) const;

private:
    int32_t copy(FrameSource& source, StereoFrame* out, int32_t count);
    int32_t repeat(FrameSource& source, StereoFrame* out, int32_t count);
    int32_t filtered(FrameSource& source, StereoFrame* out, int32_t count);
    // Reads the next block of source frames; false at the end.
    bool refill(FrameSource& source);
    // Makes the history reach source frame `end` (exclusive), with silence
    // past the source's end.
    void extendHistory(FrameSource& source, int64_t end);
    StereoFrame filteredFrame() const;

    int32_t sourceRate;
    Conversion conversion;
    int32_t repeatCount;      // ConversionRepeat: copies of each source frame
    int32_t repeatsLeft = 0;  // copies of `current` still to write
    StereoFrame current;
    std::array<StereoFrame, 256> block;
    int32_t blockCount = 0, blockAt = 0;

    // ConversionFilter: the next output frame lies `phase` / `phaseWrap` of
    // a source frame past source frame `at`, an exact fraction, so long
    // sounds do not drift. With exact rows, phase counts rows.
    std::shared_ptr<const SincFilter> filter;
    int64_t at = 0;
    int32_t phase = 0;
    int32_t phaseStep = 0, phaseWrap = OutputRate;
    int64_t sourceFrames = -1;   // how many the source held, once it has ended
    std::vector<float> history;  // left and right of source frames from historyStart on
    int64_t historyStart = 0;
    int32_t historyFrames = 0;
};
