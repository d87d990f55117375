/*
 * Measures decoded 16-bit sound as amplitudes where 1 is full scale. spectrumOf windows a stretch
 * of one side, transforms it and keeps the lower half of the bins, which peak and at then search;
 * toneAmplitude skips the transform and correlates with one exact frequency. Both divide by the
 * sum of their window weights, so results do not depend on the length measured. decibels turns
 * either result into a level against a reference.
 */
#include "tests/sound/spectrum.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double WindowBeta = 20.0;

// Sums the power series, deriving each term from the last, and stops once a term is too small to
// change a double.
double besselI0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 200 && term > sum * 1e-18; ++k) {
        term *= (x / 2) * (x / 2) / (static_cast<double>(k) * k);
        sum += term;
    }
    return sum;
}

// Works in place and needs a power-of-two size: values are first swapped into bit-reversed order,
// then combined in blocks of 2, 4, 8 and so on.
void fft(std::vector<std::complex<double>>& a) {
    size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> step = std::polar(1.0, -2 * Pi / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; ++k, w *= step) {
                std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

}  // namespace

Spectrum spectrumOf(const std::vector<StereoFrame>& frames, bool left, size_t from, size_t size) {
    std::vector<std::complex<double>> a(size);
    double windowSum = 0, scale = 1 / besselI0(WindowBeta);
    for (size_t i = 0; i < size; ++i) {
        double x = 2.0 * static_cast<double>(i) / static_cast<double>(size - 1) - 1;
        double w = besselI0(WindowBeta * std::sqrt(std::max(0.0, 1 - x * x))) * scale;
        windowSum += w;
        size_t at = from + i;
        // Frames past the end count as silence.
        double v = at < frames.size() ? (left ? frames[at].left : frames[at].right) / 32768.0 : 0.0;
        a[i] = v * w;
    }
    fft(a);
    Spectrum s;
    s.binHz = static_cast<double>(OutputRate) / static_cast<double>(size);
    s.amplitude.resize(size / 2);
    // The factor 2 restores the half of a sine's energy that falls in the mirrored bins; a
    // constant offset in bin 0 therefore reads double.
    for (size_t k = 0; k < size / 2; ++k) s.amplitude[k] = 2 * std::abs(a[k]) / windowSum;
    return s;
}

// Both limits are inclusive, and 0 comes back when no bin is left to search.
double Spectrum::peak(double fromHz, double toHz, const std::vector<double>& skip, double aroundHz) const {
    double best = 0;
    for (size_t k = 0; k < amplitude.size(); ++k) {
        double hz = static_cast<double>(k) * binHz;
        if (hz < fromHz || hz > toHz) continue;
        bool skipped = false;
        for (double s : skip) skipped = skipped || std::abs(hz - s) <= aroundHz;
        if (!skipped) best = std::max(best, amplitude[k]);
    }
    return best;
}

double Spectrum::at(double hz) const { return peak(hz - 4 * binHz, hz + 4 * binHz); }

double toneAmplitude(const std::vector<StereoFrame>& frames, bool left, size_t from, size_t size, double hz) {
    std::complex<double> sum = 0;
    double windowSum = 0, w0 = 2 * Pi * hz / OutputRate;
    for (size_t i = 0; i < size && from + i < frames.size(); ++i) {
        double w = 0.5 - 0.5 * std::cos(2 * Pi * static_cast<double>(i) / static_cast<double>(size - 1));
        double v = (left ? frames[from + i].left : frames[from + i].right) / 32768.0;
        sum += v * w * std::polar(1.0, -w0 * static_cast<double>(i));
        windowSum += w;
    }
    return 2 * std::abs(sum) / windowSum;
}

// The floor of 1e-12 keeps the logarithm finite: silence against 1 gives -240 dB.
double decibels(double amplitude, double reference) {
    return 20 * std::log10(std::max(amplitude, 1e-12) / reference);
}
