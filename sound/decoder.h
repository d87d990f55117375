// Sound decoders turn the bytes behind a Reader into 44100 Hz interleaved
// signed 16-bit stereo frames, a few at a time, on the audio thread.
#pragma once
#include <cstdint>
#include <memory>

#include "core/reader.h"

constexpr int32_t OutputRate = 44100;

// One output frame: left, then right.
struct StereoFrame {
    int16_t left = 0;
    int16_t right = 0;
};
static_assert(sizeof(StereoFrame) == 4, "frames are handed to devices as raw 16-bit pairs");

class SoundDecoder {
public:
    explicit SoundDecoder(std::unique_ptr<Reader> source);
    virtual ~SoundDecoder();  // closes the source's file, if any, and frees it

    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    // Writes at most count frames to out; 0 means the source is used up.
    virtual int32_t decode(StereoFrame* out, int32_t count);

    std::unique_ptr<Reader> source;
    int32_t channels = 0;   // 2 is stereo; anything else is read as mono
    int32_t dataStart = 0;  // source position of the first sample byte
};

// Closes the Reader's file, if it has one, and frees the Reader.
void releaseSource(std::unique_ptr<Reader>& source);

// Looks at the first four bytes ("RIFF" or "OggS") and builds the matching
// decoder, which then owns the source. Null when the source is neither, or a
// WAVE file holds no playable PCM data; the caller still owns the source then.
std::unique_ptr<SoundDecoder> openDecoder(std::unique_ptr<Reader>& source);
