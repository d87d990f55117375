// Sound decoders turn the bytes behind a Reader into 44100 Hz interleaved
// signed 16-bit stereo frames, a few at a time, on the audio thread.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/reader.h"

constexpr int32_t OutputRate = 44100;
// The highest source rate played; higher ones are refused as unplayable.
constexpr int32_t MaxSourceRate = 768000;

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
    // The 44100 Hz frames the whole source gives, when any of them go through
    // the band-limited filter (dear enough to do once for a sample that many
    // channels play, sound/converted_samples.h); -1 when none do.
    virtual int64_t filteredLength() const { return -1; }

    std::unique_ptr<Reader> source;
    int32_t channels = 0;   // of the source data
    int32_t dataStart = 0;  // source position of the first sample byte
    std::string problem;    // why this decoder plays nothing; empty when it plays
};

// What a sound is for. A level sample keeps the repeated frames stored levels
// were made with (at rates that divide 44100) and a smaller limit on decoder
// memory, as up to every channel may play the same one at once; music is
// converted band-limited at every rate but 44100.
enum SoundKind { SoundKindSample, SoundKindMusic };

// Closes the Reader's file, if it has one, and frees the Reader.
void releaseSource(std::unique_ptr<Reader>& source);

// Looks at the first four bytes ("RIFF" or "OggS", after any ID3 tags) and
// builds the matching decoder, which then owns the source. Null when the
// source is neither, or a WAVE file holds nothing playable; the caller still
// owns the source then. problem, when given, says in one phrase why nothing
// will play: for a null result, and for a decoder that plays nothing (an Ogg
// stream the library refuses, a WAVE file with an empty data chunk); it is
// left empty otherwise.
std::unique_ptr<SoundDecoder> openDecoder(std::unique_ptr<Reader>& source, std::string* problem = nullptr,
                                          SoundKind kind = SoundKindSample);
