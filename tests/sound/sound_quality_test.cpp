// How the decoders and the converter sound, measured over files made by
// ffmpeg and sox (tests/sound/make_sound_files.sh, quality.txt): tones and a
// sweep at 48 kHz against the converter's bounds, content above 22.05 kHz,
// WAVE music at rates that divide 44100, 8-bit silence, and 5.1 and 7.1 with
// a tone per speaker. Every figure is compared with a bound, not with an
// earlier output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/sound/sound_files.h"
#include "tests/sound/spectrum.h"
#include "tests/sound/wave_bytes.h"

namespace {

constexpr double SpurBound = -90.0;       // dB below the tone, 1 to 18 kHz
constexpr double RemovedBound = -90.0;    // dB below content above 22.05 kHz
constexpr double FlatBound = 0.1;         // dB, up to 18 kHz
constexpr double CrosstalkBound = -60.0;  // dB, a speaker on the other side
constexpr size_t Window = 16384;          // frames of a spectrum (0.37 s)
constexpr size_t Settle = 4410;           // frames skipped after the start

struct Tone {
    double hz = 0;
    std::string speaker;
};

struct QualityRow {
    std::string name, kind;
    int32_t rate = 0;
    std::vector<Tone> tones;
    double amplitude = 0;
};

std::vector<QualityRow> qualityRows() {
    std::vector<QualityRow> rows;
    std::ifstream in(soundFilePath("quality.txt"));
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        std::stringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
        if (f.size() < 5) continue;
        QualityRow r{f[0], f[1], std::stoi(f[2]), {}, std::stod(f[4])};
        std::stringstream tones(f[3]);
        for (std::string t; std::getline(tones, t, ',');)
            r.tones.push_back({std::stod(t.substr(0, t.find(':'))), t.substr(t.find(':') + 1)});
        rows.push_back(r);
    }
    EXPECT_FALSE(rows.empty()) << "no quality.txt beside the sound files";
    return rows;
}

std::vector<StereoFrame> decodeFile(const std::string& name, SoundKind kind) {
    auto bytes = readSoundFile(name);
    auto source = readerOver(bytes);
    std::string problem;
    auto decoder = openDecoder(source, &problem, kind);
    EXPECT_TRUE(decoder) << name << ": " << problem;
    return decoder ? decodeAll(*decoder) : std::vector<StereoFrame>{};
}

const QualityRow* row(const std::vector<QualityRow>& rows, const std::string& name) {
    for (const auto& r : rows)
        if (r.name == name) return &r;
    ADD_FAILURE() << name << " is not in quality.txt";
    return nullptr;
}

TEST(SoundQuality, TonesAt48kHzStayFlatWithoutSpurs) {
    std::printf("%-22s %8s %10s %10s\n", "file", "tone Hz", "level dB", "spur dB");
    for (const QualityRow& r : qualityRows()) {
        if (r.kind != "tone" && r.kind != "music") continue;
        SCOPED_TRACE(r.name);
        auto frames = decodeFile(r.name, r.kind == "music" ? SoundKindMusic : SoundKindSample);
        ASSERT_GE(frames.size(), Settle + Window);
        double hz = r.tones[0].hz;
        double level = decibels(toneAmplitude(frames, true, Settle, Window, hz), r.amplitude);
        Spectrum s = spectrumOf(frames, true, Settle, Window);
        // Images of a slower source lie above its half; look at all of it.
        double top = r.kind == "music" ? OutputRate / 2.0 : 18000.0;
        double spur = decibels(s.peak(r.kind == "music" ? 20.0 : 1000.0, top, {hz}, 60), r.amplitude);
        std::printf("%-22s %8.0f %+10.4f %10.1f\n", r.name.c_str(), hz, level, spur);
        if (hz <= 18000) {
            EXPECT_LE(std::abs(level), FlatBound);
        }
        EXPECT_LE(spur, SpurBound);
        EXPECT_TRUE(frames[0].left == frames[0].right);
    }
}

// Short spectra along a sweep from 20 Hz to 23.9 kHz: below 18 kHz nothing
// but the sweep itself; once it passes 22.05 kHz, nothing at all.
TEST(SoundQuality, ASweepAt48kHzLeavesNoSpursAndNothingAbove22kHz) {
    auto rows = qualityRows();
    const QualityRow* r = row(rows, "sweep_48000.wav");
    ASSERT_TRUE(r);
    auto frames = decodeFile(r->name, SoundKindSample);
    const size_t size = 4096;
    double seconds = 4, from = 20, to = 23900;
    double worstSpur = -200, worstAbove = -200;
    for (size_t at = Settle; at + size < frames.size() - Settle; at += size) {
        double t = (static_cast<double>(at) + size / 2.0) / OutputRate;
        double hz = from + (to - from) * t / seconds;
        Spectrum s = spectrumOf(frames, true, at, size);
        if (hz - 700 > OutputRate / 2.0) {
            worstAbove = std::max(worstAbove, decibels(s.peak(20, OutputRate / 2.0), r->amplitude));
        } else if (hz + 700 < OutputRate / 2.0) {
            worstSpur = std::max(worstSpur, decibels(s.peak(1000, 18000, {hz}, 1200), r->amplitude));
        }
    }
    std::printf("sweep 20 Hz - 23.9 kHz: worst spur %.1f dB, worst above 22.05 kHz %.1f dB\n", worstSpur,
                worstAbove);
    EXPECT_LE(worstSpur, SpurBound);
    EXPECT_LE(worstAbove, RemovedBound);
}

TEST(SoundQuality, ContentAbove22kHzIsRemoved) {
    for (const QualityRow& r : qualityRows()) {
        if (r.kind != "above") continue;
        SCOPED_TRACE(r.name);
        auto frames = decodeFile(r.name, SoundKindSample);
        ASSERT_GE(frames.size(), Settle + Window);
        double left = decibels(spectrumOf(frames, true, Settle, Window).peak(20, OutputRate / 2.0),
                               r.amplitude);
        std::printf("%-22s %.0f Hz at %d Hz: %.1f dB heard\n", r.name.c_str(), r.tones[0].hz, r.rate, left);
        EXPECT_LE(left, RemovedBound);
    }
}

TEST(SoundQuality, EightBitSilenceIsSilent) {
    for (const QualityRow& r : qualityRows()) {
        if (r.kind != "silence") continue;
        auto frames = decodeFile(r.name, SoundKindSample);
        ASSERT_FALSE(frames.empty()) << r.name;
        int32_t offset = 0;
        for (StereoFrame f : frames) offset = std::max({offset, std::abs(f.left * 1), std::abs(f.right * 1)});
        EXPECT_EQ(offset, 0) << r.name;
    }
}

// Where the fold puts a speaker: 1 on its own side, 0.7071 on both for a
// centre, nothing for the low-frequency channel, each side's weights
// adding up to 1.
double foldWeight(const std::string& speaker, bool left) {
    bool leftHand = speaker == "FL" || speaker == "BL" || speaker == "SL";
    bool rightHand = speaker == "FR" || speaker == "BR" || speaker == "SR";
    if (speaker == "FC") return 0.70710678;
    return left ? leftHand : rightHand;
}

TEST(SoundQuality, SurroundPutsEverySpeakerOnItsSideWithoutClipping) {
    std::printf("%-18s %5s %7s %10s %10s\n", "file", "spkr", "Hz", "left dB", "right dB");
    int32_t files = 0;
    for (const QualityRow& r : qualityRows()) {
        if (r.kind != "surround") continue;
        SCOPED_TRACE(r.name);
        ++files;
        auto frames = decodeFile(r.name, SoundKindMusic);
        ASSERT_GE(frames.size(), Settle + Window);
        int32_t clipped = 0;
        for (StereoFrame f : frames)
            clipped += f.left == 32767 || f.left == -32768 || f.right == 32767 || f.right == -32768;
        EXPECT_EQ(clipped, 0);
        bool lossy = r.name.find(".ogg") != std::string::npos;
        for (bool left : {true, false}) {
            double sum = 0;
            for (const Tone& t : r.tones) sum += foldWeight(t.speaker, left);
            for (const Tone& t : r.tones) {
                double expected = r.amplitude * foldWeight(t.speaker, left) / sum;
                double heard = toneAmplitude(frames, left, Settle, Window, t.hz);
                if (expected > 0) {
                    EXPECT_NEAR(decibels(heard, expected), 0.0, lossy ? 0.5 : 0.05)
                        << t.speaker << " left " << left;
                } else {
                    EXPECT_LE(decibels(heard, r.amplitude), CrosstalkBound) << t.speaker << " left " << left;
                }
            }
        }
        for (const Tone& t : r.tones)
            std::printf("%-18s %5s %7.0f %10.1f %10.1f\n", r.name.c_str(), t.speaker.c_str(), t.hz,
                        decibels(toneAmplitude(frames, true, Settle, Window, t.hz), r.amplitude),
                        decibels(toneAmplitude(frames, false, Settle, Window, t.hz), r.amplitude));
    }
    EXPECT_EQ(files, 4);
}

}  // namespace
