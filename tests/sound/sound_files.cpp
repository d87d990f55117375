/*
 * Loads a tab-separated manifest of sound files and gives tests its rows, the files' bytes, and
 * measurements of the decoded sound. The manifest is parsed on the first call and kept in a
 * function static; later calls copy it. Paths depend on the program folder that main sets, so
 * calls belong inside running tests. Frames from decodeAll go to sineFrequency and peakLevel,
 * which measure one side over a range of frames.
 */
#include "tests/sound/sound_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "tests/test_main.h"

// Programs in other folders name the folder at build time.
std::string soundFilePath(const std::string& name) {
#ifdef KESTRUNE_SOUND_FILES
    return std::string(KESTRUNE_SOUND_FILES) + "/" + name;
#else
    // The program folder is absolute, so the path still holds after main moves to its scratch
    // folder.
    return (testProgramFolder() / "sound-files" / name).string();
#endif
}

std::vector<SoundFileRow> soundFileRows() {
    static const std::vector<SoundFileRow> rows = [] {
        std::vector<SoundFileRow> out;
        std::ifstream in(soundFilePath("manifest.txt"));
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> f;
            std::stringstream fields(line);
            for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
            // Blank and short lines are skipped. An empty ninth field after a last tab is not
            // returned by getline, so eight fields mean no problem text.
            if (f.size() < 8) continue;
            SoundFileRow r;
            r.name = f[0];
            r.music = f[1] == "music";
            // stoi and stod throw on text that is not a number, so fields 2 to 7 must be numeric.
            r.rate = std::stoi(f[2]);
            r.channels = std::stoi(f[3]);
            r.leftHz = std::stod(f[4]);
            r.rightHz = std::stod(f[5]);
            r.seconds = std::stod(f[6]);
            r.peak = std::stod(f[7]);
            r.problem = f.size() > 8 ? f[8] : "";
            out.push_back(r);
        }
        return out;
    }();
    // Outside the initialiser, so every test that asks fails, not just the first.
    EXPECT_FALSE(rows.empty()) << "no manifest at " << soundFilePath("manifest.txt");
    return rows;
}

const SoundFileRow& soundFileRow(const std::string& name) {
    // Both statics last as long as the program, so the returned reference stays valid.
    static const SoundFileRow none;
    static const std::vector<SoundFileRow> rows = soundFileRows();
    for (const auto& r : rows)
        if (r.name == name) return r;
    ADD_FAILURE() << name << " is not in the manifest";
    return none;
}

std::vector<uint8_t> readSoundFile(const std::string& name) {
    std::ifstream in(soundFilePath(name), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(bytes.empty()) << "cannot read " << soundFilePath(name);
    return bytes;
}

std::vector<StereoFrame> decodeAll(SoundDecoder& d, int32_t count) {
    std::vector<StereoFrame> all;
    std::vector<StereoFrame> buffer(static_cast<size_t>(count));
    while (int32_t got = d.decode(buffer.data(), count)) {
        all.insert(all.end(), buffer.begin(), buffer.begin() + got);
        // Stops a decoder that never reports its end.
        if (all.size() > 100000000) break;
    }
    return all;
}

double sineFrequency(const std::vector<StereoFrame>& frames, bool left, size_t from, size_t to) {
    auto at = [&](size_t i) { return static_cast<double>(left ? frames[i].left : frames[i].right); };
    const double threshold = 500;  // well above quantisation and coding noise
    bool armed = false;
    double first = -1, last = -1;
    int32_t cycles = 0;
    for (size_t i = std::max<size_t>(from, 1); i < to && i < frames.size(); ++i) {
        double a = at(i - 1), b = at(i);
        if (b < -threshold) armed = true;
        if (armed && a < 0 && b >= 0) {
            // The crossing lies on the line from a to b: a = -300 and b = 100 give 0.75 of a frame
            // after i - 1.
            double t = static_cast<double>(i - 1) + a / (a - b);
            if (first < 0)
                first = t;
            else
                ++cycles;
            last = t;
            armed = false;
        }
    }
    // Three crossings at 100, 200 and 300 make two cycles in 200 frames, 441 Hz at 44100. Fewer
    // than two crossings give 0.
    return cycles > 0 ? cycles * static_cast<double>(OutputRate) / (last - first) : 0.0;
}

double peakLevel(const std::vector<StereoFrame>& frames, bool left, size_t from, size_t to) {
    // 32 bits wide, so that -32768 has a magnitude; it gives exactly 1.0.
    int32_t peak = 0;
    for (size_t i = from; i < to && i < frames.size(); ++i)
        peak = std::max(peak, std::abs(static_cast<int32_t>(left ? frames[i].left : frames[i].right)));
    return peak / 32768.0;
}
