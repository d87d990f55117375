// WAVE samples: PCM of 8, 16, 24 or 32 bits and float of 32 or 64 bits, in
// plain or WAVE_FORMAT_EXTENSIBLE headers, any channel count up to 32, any
// rate up to 768 kHz, brought to 44100 Hz stereo.
#pragma once
#include <vector>

#include "sound/decoder.h"
#include "sound/rate_converter.h"
#include "sound/wave_format.h"
#include "sound/wave_frames.h"

class WavDecoder : public SoundDecoder, private FrameSource {
public:
    // source stands at layout.dataStart.
    WavDecoder(std::unique_ptr<Reader> source, const WaveLayout& layout, SoundKind kind = SoundKindSample);

    // Fills as much of out as the data lasts, reading the source in blocks.
    int32_t decode(StereoFrame* out, int32_t count) override;
    int64_t filteredLength() const override;

    const WaveLayout layout;

private:
    int32_t readFrames(StereoFrame* out, int32_t count) override;
    // The next n bytes of sample data, or null when the source has fewer.
    const uint8_t* nextBytes(int32_t n);

    FrameUnpacker unpacker;
    RateConverter converter;
    int32_t framesLeft;
    std::vector<uint8_t> bytes;  // one block of a file's frames, allocated with the decoder
};

// Builds a WavDecoder from a RIFF WAVE source positioned just after "RIFF".
// Null with problem set when the file holds nothing playable; the caller
// keeps the source then. A data chunk without one whole frame gives a
// decoder that plays nothing, with problem set on both.
std::unique_ptr<SoundDecoder> openWavDecoder(std::unique_ptr<Reader>& source, std::string& problem,
                                             SoundKind kind);
