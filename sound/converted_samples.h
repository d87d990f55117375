// Level samples whose frames go through the band-limited filter (a WAVE
// rate that does not divide 44100, an Ogg sample at any rate but 44100) are
// converted once, at their first play, and every channel that plays one reads
// the same 44100 Hz frames. The filter takes 80 taps a frame at 48 kHz, and
// filtering the same unchanging sample again on every channel and in every
// buffer was most of what the mixer cost. The music streams through the
// filter as before.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/reader.h"
#include "sound/decoder.h"

using ConvertedFrames = std::shared_ptr<const std::vector<StereoFrame>>;

// The largest sample converted once: 262144 frames (5.9 s, 1 MiB). Converting
// runs in play, on the main thread with audioLock held, about 1.2 ms a second
// of 48 kHz stereo; a longer sample streams through the filter on each
// channel as before.
constexpr int64_t MostConvertedFrames = int64_t{1} << 18;
// All converted samples together: 8 Mi frames (32 MiB, about 190 s). To make
// room for another, the ones no channel is playing are dropped first; when
// that is not enough the new one streams.
constexpr int64_t ConvertedFramesBudget = int64_t{8} << 20;

// Plays a sample's converted frames from its start.
class ConvertedSampleDecoder : public SoundDecoder {
public:
    ConvertedSampleDecoder(std::unique_ptr<Reader> source, ConvertedFrames frames, int32_t channels);
    int32_t decode(StereoFrame* out, int32_t count) override;

    const ConvertedFrames frames;

private:
    size_t at = 0;
};

// Converted samples by their bytes, within a budget of frames.
class ConvertedSampleCache {
public:
    // A sample's bytes, known by their length and a 64-bit hash of them.
    using Key = std::pair<int32_t, uint64_t>;
    static Key keyOf(const uint8_t* bytes, int32_t size);

    explicit ConvertedSampleCache(int64_t budget) : budget(budget) {}
    ConvertedFrames find(const Key& key) const;
    // Drops samples that no channel plays until `frames` more fit; false when
    // they do not fit all the same.
    bool makeRoom(int64_t frames);
    // Call after makeRoom for its size said yes.
    void add(const Key& key, ConvertedFrames frames);
    int64_t framesHeld() const { return held; }
    void clear();

private:
    int64_t budget;
    int64_t held = 0;
    std::map<Key, ConvertedFrames> samples;
};

// openDecoder for a level sample: a memory source that goes through the
// filter gets a ConvertedSampleDecoder over frames shared by every channel
// that plays the same bytes (they are told apart by their contents, so a
// level's samples need no forgetting when the level goes). Anything else gets
// its own decoder, as from openDecoder. Call with audioLock held.
std::unique_ptr<SoundDecoder> openSharedSample(std::unique_ptr<Reader>& source, std::string* problem);

// The cache openSharedSample uses, ConvertedFramesBudget large. clear()
// leaves a channel that plays a sample its frames until it ends. Touch it
// with audioLock held.
ConvertedSampleCache& convertedSamples();
