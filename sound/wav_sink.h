// Writes the mixer's output to a 44100 Hz stereo 16-bit WAV file, in place of
// a sound card, for the headless runner and for tests.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "sound/decoder.h"

class WavSink {
public:
    WavSink() = default;
    ~WavSink();
    WavSink(const WavSink&) = delete;
    WavSink& operator=(const WavSink&) = delete;

    // Creates the file with a header whose sizes are filled in by close.
    // False with message set when the file cannot be written.
    bool open(const std::string& path, std::string& message);

    // Mixes one buffer with fillBuffer under audioLock and appends it.
    bool mixBuffer();
    // Mixes whole buffers until at least seconds of sound have been written,
    // so the sound keeps pace with the game time the caller has run.
    bool mixUntil(double seconds);

    bool writeFrames(const StereoFrame* frames, int32_t count);

    // Writes the final sizes into the header and closes the file; false when
    // any write failed on the way.
    bool close();

    int64_t framesWritten() const { return frames; }

private:
    std::FILE* file = nullptr;
    int64_t frames = 0;
    bool failed = false;
};
