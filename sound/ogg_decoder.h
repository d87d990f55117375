// Ogg Vorbis through stb_vorbis, at any rate, with 1 to 32 channels (more
// than two folded by the shared speaker fold), over chained streams one after
// the other. The library works in one arena sized, before play starts, for
// the hungriest of the streams, so decoding on the audio thread never
// allocates. A file is read into memory; a memory source (a level's sample)
// is decoded where it lies, so the channels that play one sample share its
// bytes.
#pragma once
#include <vector>

#include "sound/decoder.h"
#include "sound/rate_converter.h"
#include "sound/speaker_fold.h"
#include "sound/vorbis_stream.h"

class OggDecoder : public SoundDecoder, private FrameSource {
public:
    // source is positioned at the "OggS" of the first page. A stream the
    // library refuses leaves vorbis null and problem set.
    explicit OggDecoder(std::unique_ptr<Reader> source, int32_t arenaLimit = VorbisArenaLimit);
    ~OggDecoder() override;

    int32_t decode(StereoFrame* out, int32_t count) override;
    // From each stream's length on its last page.
    int64_t filteredLength() const override;

    stb_vorbis* vorbis = nullptr;
    std::vector<uint8_t> workBuffer;  // the library's arena
    std::vector<uint8_t> fileData;    // a file source's bytes; empty for a memory source
    const uint8_t* stream = nullptr;  // the whole source: fileData, or the memory source's own bytes
    std::vector<VorbisLink> links;    // the chained streams that open
    size_t link = 0;                  // the one playing

private:
    int32_t readFrames(StereoFrame* out, int32_t count) override;
    // Moves on to the next chained stream; false when there is none.
    bool nextLink();
    // The fold for the stream now playing.
    void startLink();

    // One for each stream, made before play starts: a filtering converter
    // allocates, and the audio thread moves from one stream to the next.
    std::vector<RateConverter> converters;
    Downmix downmix;
    std::vector<int16_t> wide;  // one block of every channel, for streams of more than two
};
