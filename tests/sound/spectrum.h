// Spectra of decoded sound, for measuring tones, spurs and what is left of
// content that must be removed. A Kaiser window (beta 20) keeps a tone's
// leakage below -150 dB a few bins away, so spurs are measured far below the
// -90 dB the converter is held to.
#pragma once
#include <cstddef>
#include <vector>

#include "sound/decoder.h"

struct Spectrum {
    double binHz = 0;
    std::vector<double> amplitude;  // per bin: the amplitude of a sine there, 0..1 of full scale

    // The largest amplitude over [fromHz, toHz], skipping bins within
    // `aroundHz` of each frequency in `skip`.
    double peak(double fromHz, double toHz, const std::vector<double>& skip = {}, double aroundHz = 0) const;
    // A tone's amplitude: the largest bin within a few bins of hz.
    double at(double hz) const;
};

// The spectrum of `size` frames of one side from frame `from`; size is a
// power of two.
Spectrum spectrumOf(const std::vector<StereoFrame>& frames, bool left, size_t from, size_t size);

// The amplitude of a sine of exactly hz over `size` frames of one side from
// `from` (Hann-windowed correlation, exact at any frequency, not only at a
// bin's centre), 0..1 of full scale.
double toneAmplitude(const std::vector<StereoFrame>& frames, bool left, size_t from, size_t size, double hz);

double decibels(double amplitude, double reference);
