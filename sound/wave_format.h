// The chunk walk of a RIFF WAVE file: where its sample data lies and how it
// is laid out, or, for a file that will not play, why not in one phrase.
#pragma once
#include <cstdint>
#include <string>

#include "core/reader.h"
#include "sound/decoder.h"

enum SampleEncoding {
    EncodingUnsigned8,
    EncodingSigned16,
    EncodingSigned24,
    EncodingSigned32,
    EncodingFloat32,
    EncodingFloat64,
};

constexpr int32_t MaxWaveChannels = 32;

struct WaveLayout {
    SampleEncoding encoding = EncodingSigned16;
    int32_t bytesPerSample = 2;
    int32_t channels = 1;
    int32_t sampleRate = 0;
    uint32_t channelMask = 0;  // speaker positions named by an extensible fmt chunk; 0: none
    bool extensible = false;   // the fmt chunk was WAVE_FORMAT_EXTENSIBLE
    int32_t dataStart = 0;     // source position of the first sample byte
    int32_t dataSize = 0;      // bytes of sample data really in the source

    int32_t frameBytes() const { return bytesPerSample * channels; }
    // Whole frames only: a frame cut off by the end is not played.
    int32_t frames() const { return dataSize / frameBytes(); }
};

// Walks the chunks of a source positioned just after "RIFF" to the start of
// its sample data and leaves the source there. Chunks are word-aligned with a
// pad byte after an odd size; a file written without pad bytes is read too.
// False with problem set when the file holds nothing this decoder can play.
bool readWaveLayout(Reader& source, WaveLayout& layout, std::string& problem);

// "PCM 16-bit", "float 32-bit", with ", extensible" for that header.
std::string encodingName(const WaveLayout& layout);
