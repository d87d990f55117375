// The sound files that tests/sound/make_sound_files.sh makes with sox and
// oggenc at build time, and what went into each.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sound/decoder.h"

struct SoundFileRow {
    std::string name;
    bool music = false;  // Ogg Vorbis; else a WAVE sample
    int32_t rate = 0;
    int32_t channels = 0;
    double leftHz = 0, rightHz = 0;
    double seconds = 0;
    double peak = 0;      // expected amplitude of each side, 0..1 of full scale
    std::string problem;  // for a file that must not play: what the decoder says
};

// Where a file is: beside the sound test program.
std::string soundFilePath(const std::string& name);
// Every row of the manifest; empty (with a test failure) when it is missing.
std::vector<SoundFileRow> soundFileRows();
const SoundFileRow& soundFileRow(const std::string& name);
std::vector<uint8_t> readSoundFile(const std::string& name);

// Decodes to the end, asking for count frames at a time as the mixer does.
std::vector<StereoFrame> decodeAll(SoundDecoder& decoder, int32_t count = 2304);

// A sine's frequency from its rising zero crossings (interpolated between
// frames, with hysteresis), over frames [from, to) of one side.
double sineFrequency(const std::vector<StereoFrame>& frames, bool left, size_t from, size_t to);
// The largest magnitude of one side over [from, to), 0..1 of full scale.
double peakLevel(const std::vector<StereoFrame>& frames, bool left, size_t from, size_t to);
