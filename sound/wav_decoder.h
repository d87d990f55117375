// PCM WAVE samples: 8 or 16 bit, mono or stereo, brought up to the output
// rate by repeating each source frame (sample-and-hold).
#pragma once
#include "sound/decoder.h"

class WavDecoder : public SoundDecoder {
public:
    WavDecoder(std::unique_ptr<Reader> source, int32_t channels, int32_t sampleRate,
               int32_t bitsPerSample, int32_t dataSize);

    // Reads one source frame per call and writes it repeatCount times.
    int32_t decode(StereoFrame* out, int32_t count) override;

    int32_t sampleRate = 0;
    int32_t dataSize = 0;  // bytes of sample data that are really in the source
    int32_t bitsPerSample = 0;
};

// 44100 / sampleRate in whole frames; rates above 44100 (or 0) give 0.
int32_t repeatCount(int32_t sampleRate);

// Builds a WavDecoder from a RIFF WAVE source positioned just after "RIFF".
// Null when there is no fmt chunk before the data chunk, the format is not
// PCM, or a chunk is damaged; the caller keeps the source then.
std::unique_ptr<SoundDecoder> openWavDecoder(std::unique_ptr<Reader>& source);
