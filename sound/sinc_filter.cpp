#include "sound/sinc_filter.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numeric>

#include "sound/decoder.h"

namespace {

constexpr double PassbandTop = 18000.0;  // at 44100 Hz; scaled with a slower source
constexpr double Attenuation = 100.0;    // dB, in the stopband
// A step between output frames that needs more rows than this is served by
// this many, interpolated (rates like 44099 Hz, whose step never repeats).
constexpr int32_t MaxExactPhases = 1024;
constexpr int32_t InterpolatedPhases = 512;
// Tables are kept for the rates played last; one in use stays alive anyway.
constexpr size_t CachedFilters = 8;

constexpr double Pi = 3.14159265358979323846;

// The zeroth-order modified Bessel function, by its series.
double besselI0(double x) {
    double sum = 1, term = 1, q = x * x / 4;
    for (int k = 1; k < 64 && term > sum * 1e-17; ++k) {
        term *= q / (static_cast<double>(k) * k);
        sum += term;
    }
    return sum;
}

double sinc(double x) { return x == 0 ? 1.0 : std::sin(Pi * x) / (Pi * x); }

SincFilter design(int32_t rate) {
    SincFilter f;
    f.sourceRate = rate;
    double lower = std::min(rate, OutputRate);
    double pass = PassbandTop * lower / OutputRate, stop = lower / 2;
    double cutoff = (pass + stop) / 2 / rate;  // cycles per source frame
    double width = (stop - pass) / rate;
    double beta = 0.1102 * (Attenuation - 8.7);
    // Kaiser's estimate of the length for this attenuation and transition.
    int32_t taps = static_cast<int32_t>(std::ceil((Attenuation - 7.95) / (2.285 * 2 * Pi * width)));
    f.taps = (taps + 7) / 8 * 8;
    int32_t half = f.taps / 2;
    int32_t steps = OutputRate / std::gcd(rate, OutputRate);
    f.exact = steps <= MaxExactPhases;
    f.phases = f.exact ? steps : InterpolatedPhases;
    f.phaseUnit = f.exact ? std::gcd(rate, OutputRate) : 1;
    int32_t rows = f.phases + (f.exact ? 0 : 1);
    f.table.resize(static_cast<size_t>(rows) * f.taps * 2);
    double windowScale = 1.0 / besselI0(beta);
    std::vector<double> c(static_cast<size_t>(f.taps));
    for (int32_t r = 0; r < rows; ++r) {
        double offset = static_cast<double>(r) / f.phases;  // of the output frame past the row's frame
        double sum = 0;
        for (int32_t j = 0; j < f.taps; ++j) {
            double t = j - half + 1 - offset;
            double x = t / half;
            double window = besselI0(beta * std::sqrt(std::max(0.0, 1 - x * x))) * windowScale;
            c[j] = 2 * cutoff * sinc(2 * cutoff * t) * window;
            sum += c[j];
        }
        // Every row passes a constant exactly, so no row is louder than another.
        float* out = f.table.data() + static_cast<size_t>(r) * f.taps * 2;
        for (int32_t j = 0; j < f.taps; ++j) out[2 * j] = out[2 * j + 1] = static_cast<float>(c[j] / sum);
    }
    return f;
}

}  // namespace

std::shared_ptr<const SincFilter> sincFilterFor(int32_t sourceRate) {
    static std::mutex guard;
    static std::vector<std::shared_ptr<const SincFilter>> cache;  // the most recent last
    std::lock_guard<std::mutex> hold(guard);
    for (size_t i = 0; i < cache.size(); ++i) {
        if (cache[i]->sourceRate != sourceRate) continue;
        std::rotate(cache.begin() + static_cast<long>(i), cache.begin() + static_cast<long>(i) + 1,
                    cache.end());
        return cache.back();
    }
    if (cache.size() >= CachedFilters) cache.erase(cache.begin());
    cache.push_back(std::make_shared<const SincFilter>(design(sourceRate)));
    return cache.back();
}
