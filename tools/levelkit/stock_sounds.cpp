// The stock objects' sounds, synthesised: a click for levers and keys, a
// grinding rumble for doors, a whoosh for a dart. 16-bit mono at 22050 Hz;
// each has its own noise source, so a sound is the same in every level.
#include <algorithm>
#include <cmath>

#include "tools/levelkit/stock_parts.h"
#include "tools/levelkit/wave.h"

namespace {

constexpr double Tau = 6.283185307179586;
constexpr WaveFormat Format{22050, 16, 1};

template <typename Voice>
std::vector<uint8_t> synth(double seconds, Voice&& voice) {
    auto frames = static_cast<size_t>(seconds * Format.sampleRate);
    std::vector<int16_t> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        double v = voice(static_cast<double>(i) / Format.sampleRate);
        samples[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 30000));
    }
    return makeWave(Format, samples);
}

std::vector<uint8_t> click() {
    NoiseSource noise{11};
    return synth(0.2, [&](double t) {
        return (std::sin(Tau * 1800 * t) * 0.6 + noise.next() * 0.4) * std::exp(-t * 30);
    });
}

std::vector<uint8_t> rumble() {
    NoiseSource noise{12};
    return synth(1.3, [&](double t) {
        double envelope = std::min(1.0, t * 8) * std::min(1.0, (1.3 - t) * 4);
        return (std::sin(Tau * 55 * t) * 0.5 + noise.next() * 0.3 * std::sin(Tau * 7 * t)) * envelope;
    });
}

std::vector<uint8_t> whoosh() {
    NoiseSource noise{151};
    return synth(0.35, [&](double t) {
        return noise.next() * std::sin(Tau * 1.4 * t) * 0.9 + std::sin(Tau * (900 - 1500 * t) * t) * 0.2;
    });
}

}  // namespace

std::vector<uint8_t> stockSound(int32_t id) {
    switch (id) {
        case SoundSwitch: return click();
        case SoundDoor: return rumble();
        case SoundLaunch: return whoosh();
        default: return {};
    }
}
