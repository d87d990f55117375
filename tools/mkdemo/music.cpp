// The demo's music: 64 seconds in A minor at 100 beats a minute, a bass, a
// pad, a plucked lead and a light drum kit, synthesised sample by sample.
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/mkdemo/demo.h"

namespace {

constexpr double Tau = 6.283185307179586;
constexpr double Beat = 0.6;  // seconds
constexpr int32_t Bars = 26;  // 4 beats each: 62.4 s, plus a tail

double midiHz(int32_t note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Am F C G, twice as long in the middle section.
constexpr std::array<std::array<int32_t, 3>, 4> Chords{
    {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}}};
// The lead, in eighth notes per bar (0 = rest), over two bars of each chord pair.
constexpr std::array<std::array<int32_t, 8>, 8> Lead{{
    {76, 0, 72, 74, 76, 0, 79, 76},
    {77, 0, 76, 72, 69, 0, 72, 0},
    {72, 74, 76, 0, 79, 0, 76, 74},
    {74, 0, 71, 0, 67, 71, 74, 0},
    {81, 0, 79, 76, 79, 0, 76, 72},
    {77, 76, 72, 0, 69, 72, 74, 0},
    {76, 0, 79, 0, 84, 0, 81, 79},
    {79, 76, 74, 71, 74, 0, 0, 0},
}};

struct Voice {
    double start, length, hz, level;
};

}  // namespace

std::vector<int16_t> demoMusic() {
    double total = Bars * 4 * Beat + 2.0;
    auto frames = static_cast<size_t>(total * MusicRate);
    std::vector<float> left(frames), right(frames);

    auto add = [&](const Voice& v, float pan, auto&& wave) {
        auto first = static_cast<size_t>(v.start * MusicRate);
        auto count = static_cast<size_t>((v.length + 0.5) * MusicRate);
        for (size_t i = 0; i < count && first + i < frames; ++i) {
            double t = static_cast<double>(i) / MusicRate;
            float s = static_cast<float>(wave(t) * v.level);
            left[first + i] += s * (1.0f - pan);
            right[first + i] += s * (1.0f + pan);
        }
    };

    uint32_t seed = 7;
    auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
    };

    for (int32_t bar = 0; bar < Bars; ++bar) {
        const auto& chord = Chords[static_cast<size_t>(bar % 4)];
        double t0 = bar * 4 * Beat;
        bool intro = bar < 2, outro = bar >= Bars - 2;
        // Pad: the chord on two slightly detuned sines, swelling in and out.
        for (int32_t note : chord) {
            double hz = midiHz(note);
            add({t0, 4 * Beat, hz, 0.05}, 0.0f, [hz](double t) {
                double env = std::min(1.0, t / 0.4) *
                             std::min(1.0, std::max(0.0, (4 * Beat + 0.5 - t) / 0.9));
                return env * (std::sin(Tau * hz * t) + std::sin(Tau * hz * 1.004 * t));
            });
        }
        if (intro) continue;
        // Bass: the root on each beat, a soft saw with a quick decay.
        for (int32_t b = 0; b < 4; ++b) {
            double hz = midiHz(chord[0] - 12);
            add({t0 + b * Beat, Beat, hz, 0.16}, -0.1f, [hz](double t) {
                double phase = std::fmod(hz * t, 1.0);
                double saw = (2 * phase - 1) * 0.5 + std::sin(Tau * hz * t);
                return saw * std::exp(-t * 3.5) * std::min(1.0, t * 200);
            });
        }
        // Drums: kick on 1 and 3, snare-ish noise on 2 and 4, hats on eighths.
        for (int32_t e = 0; e < 8; ++e) {
            double at = t0 + e * Beat / 2;
            if (e % 4 == 0)
                add({at, 0.3, 0, 0.5}, 0.0f, [](double t) {
                    return std::sin(Tau * (50 + 90 * std::exp(-t * 30)) * t) * std::exp(-t * 9);
                });
            if (e % 4 == 2)
                add({at, 0.2, 0, 0.18}, 0.1f, [&noise](double t) { return noise() * std::exp(-t * 22); });
            if (!outro)
                add({at, 0.05, 0, 0.05}, 0.3f, [&noise](double t) { return noise() * std::exp(-t * 90); });
        }
        // Lead from the fifth bar on, plucked, a little to the right.
        if (bar < 4 || outro) continue;
        const auto& line = Lead[static_cast<size_t>(bar % 8)];
        for (int32_t e = 0; e < 8; ++e) {
            if (line[static_cast<size_t>(e)] == 0) continue;
            double hz = midiHz(line[static_cast<size_t>(e)]);
            add({t0 + e * Beat / 2, Beat, hz, 0.12}, 0.25f, [hz](double t) {
                double tone = std::sin(Tau * hz * t) + 0.3 * std::sin(Tau * 2 * hz * t) +
                              0.1 * std::sin(Tau * 3 * hz * t);
                return tone * std::exp(-t * 4) * std::min(1.0, t * 300);
            });
        }
    }

    std::vector<int16_t> out(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        // Fade the very end and keep a little headroom.
        double fade = std::min(1.0, (static_cast<double>(frames - i) / MusicRate) / 1.5);
        out[2 * i] = static_cast<int16_t>(std::clamp(left[i] * fade, -1.0, 1.0) * 30000);
        out[2 * i + 1] = static_cast<int16_t>(std::clamp(right[i] * fade, -1.0, 1.0) * 30000);
    }
    return out;
}
