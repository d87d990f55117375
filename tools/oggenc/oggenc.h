// Encodes synthesised PCM into an Ogg Vorbis stream in memory with
// libvorbisenc: test streams and the demo's music are made from code, never
// downloaded.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// interleaved holds frames x channels signed 16-bit samples. quality runs from
// -0.1 (smallest) to 1.0 (best). False with message set when the encoder
// refuses the settings.
bool encodeOggVorbis(const int16_t* interleaved, int64_t frames, int32_t channels, int32_t sampleRate,
                     float quality, std::vector<uint8_t>& out, std::string& message);

// A stereo test signal: a sine of frequency Hz at amplitude (0..1) on the left
// and the same sine an octave higher on the right, frames long at sampleRate.
std::vector<int16_t> synthesiseTone(int64_t frames, int32_t sampleRate, float frequency, float amplitude);
