// The level's sound samples, synthesised: short enveloped tones and noise,
// each written in its own WAVE format so every decoder path is heard.
#include <cmath>
#include <functional>

#include "tools/levelkit/wave.h"
#include "tools/mkdemo/demo.h"

namespace {

constexpr double Tau = 6.283185307179586;

// seconds of sound from voice(t) in -1..1, with the same signal on each
// channel of a stereo format except for a small delay on the right.
std::vector<uint8_t> synth(const WaveFormat& f, double seconds, const std::function<double(double)>& voice) {
    auto frames = static_cast<size_t>(seconds * f.sampleRate);
    std::vector<int16_t> out;
    out.reserve(frames * f.channels);
    for (size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / f.sampleRate;
        double v = voice(t);
        out.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 30000)));
        if (f.channels == 2) {
            double d = voice(std::max(0.0, t - 0.004));
            out.push_back(static_cast<int16_t>(std::lround(std::clamp(d, -1.0, 1.0) * 30000)));
        }
    }
    return makeWave(f, out);
}

double decay(double t, double rate) { return std::exp(-t * rate); }

}  // namespace

void addDemoSounds(LevelBuilder& kit) {
    NoiseSource noise{12345};
    // Footsteps: two variants of a dull tap, 8-bit mono at 11025 Hz.
    std::vector<std::vector<uint8_t>> steps;
    for (double pitch : {90.0, 110.0}) {
        steps.push_back(synth({11025, 8, 1}, 0.12, [&, pitch](double t) {
            return (0.5 * noise.next() + std::sin(Tau * pitch * t)) * decay(t, 40) * 0.7;
        }));
    }
    kit.addSound(SoundFootstep, steps, 40000);
    // Landing: a heavier thud, 16-bit mono at 22050 Hz.
    kit.addSound(SoundLanding,
                 synth({22050, 16, 1}, 0.3,
                       [&](double t) {
                           return (std::sin(Tau * (70 - 60 * t) * t) + 0.4 * noise.next()) * decay(t, 14);
                       }),
                 52000);
    // Splash: a falling hiss, 16-bit stereo at 44100 Hz.
    kit.addSound(
        SoundSplash,
        synth({44100, 16, 2}, 0.7,
              [&](double t) { return noise.next() * decay(t, 5) * (0.6 + 0.4 * std::sin(Tau * 9 * t)); }),
        50000);
    // Switch: a metallic click, 8-bit stereo at 22050 Hz.
    kit.addSound(
        SoundSwitch,
        synth({22050, 8, 2}, 0.2,
              [&](double t) { return (std::sin(Tau * 1800 * t) * 0.6 + noise.next() * 0.4) * decay(t, 30); }),
        45000);
    // Door: a grinding rumble, 16-bit mono at 44100 Hz.
    kit.addSound(
        SoundDoor,
        synth({44100, 16, 1}, 1.3,
              [&](double t) {
                  double env = std::min(1.0, t * 8) * std::min(1.0, (1.3 - t) * 4);
                  return (std::sin(Tau * 55 * t) * 0.5 + noise.next() * 0.3 * std::sin(Tau * 7 * t)) * env;
              }),
        52000);
    // Random effect: a bird's chirp, 8-bit mono at 22050 Hz.
    kit.addSound(SoundRandomEffect,
                 synth({22050, 8, 1}, 0.25,
                       [](double t) {
                           return std::sin(Tau * (2200 + 1800 * t) * t) * decay(t, 10) *
                                  std::min(1.0, t * 60);
                       }),
                 36000);
    // The dart: a short whoosh, 16-bit mono at 22050 Hz.
    kit.addSound(SoundLaunch,
                 synth({22050, 16, 1}, 0.35,
                       [&](double t) {
                           return noise.next() * std::sin(Tau * 1.4 * t) * 0.9 +
                                  std::sin(Tau * (900 - 1500 * t) * t) * 0.2;
                       }),
                 50000);
    // The flag: a two-note chime, 16-bit stereo at 44100 Hz.
    kit.addSound(SoundTriggerFlag,
                 synth({44100, 16, 2}, 1.2,
                       [](double t) {
                           double a = std::sin(Tau * 784 * t) * decay(t, 3);
                           double b = t > 0.25 ? std::sin(Tau * 1175 * (t - 0.25)) * decay(t - 0.25, 3) : 0.0;
                           return 0.45 * (a + b) * std::min(1.0, t * 200);
                       }),
                 46000);
}

void addAnimationSound(LevelData& level, int32_t animation, int32_t relativeFrame, int32_t sound) {
    Animation& a = level.animations[static_cast<size_t>(animation)];
    // Copy the animation's commands to the end of the list and add ours, so
    // no other animation's command indices move.
    std::vector<int16_t> words;
    size_t at = a.firstCommand;
    auto& cmds = level.animCommands;
    for (uint16_t c = 0; c < a.commandCount; ++c) {
        int16_t op = cmds[at];
        size_t operands = op == 1 ? 3 : op == 2 ? 2 : op == 5 || op == 6 ? 2 : 0;
        words.insert(words.end(), cmds.begin() + static_cast<std::ptrdiff_t>(at),
                     cmds.begin() + static_cast<std::ptrdiff_t>(at + 1 + operands));
        at += 1 + operands;
    }
    words.insert(words.end(),
                 {5, static_cast<int16_t>(a.firstFrame + relativeFrame), static_cast<int16_t>(sound)});
    a.firstCommand = static_cast<uint16_t>(cmds.size());
    a.commandCount = static_cast<uint16_t>(a.commandCount + 1);
    cmds.insert(cmds.end(), words.begin(), words.end());
}
