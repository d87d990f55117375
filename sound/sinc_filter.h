// The band-limited low-pass of the rate converter: a Kaiser-windowed sinc,
// laid out as a polyphase table for one source rate. It passes 0 to 18 kHz
// (scaled down with a source below 44100 Hz) within 0.001 dB and removes
// everything from the lower rate's half on by at least 100 dB: nothing above
// 22.05 kHz folds back, and no image of a slower source is left.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

struct SincFilter {
    int32_t sourceRate = 0;
    int32_t taps = 0;       // source frames that make one output frame, a multiple of 8
    int32_t phases = 0;     // rows per source frame
    bool exact = false;     // a row for every position an output frame can take
    int32_t phaseUnit = 1;  // exact: the 44100ths of a source frame from one row to the next
    // Rows of taps coefficients, each written twice (for left, then right);
    // without exact rows one more row closes the last interval.
    std::vector<float> table;

    const float* row(int32_t r) const { return table.data() + static_cast<size_t>(r) * taps * 2; }
};

// The filter for a source rate, made once and shared by every converter at
// that rate. Safe to call from any thread.
std::shared_ptr<const SincFilter> sincFilterFor(int32_t sourceRate);
