// Ogg Vorbis music through stb_vorbis, at any rate, with any channel count
// the library folds to stereo, over chained streams one after the other. The
// whole file is read into memory and the library works in one arena sized,
// before play starts, for the hungriest of the streams, so decoding on the
// audio thread never allocates.
#pragma once
#include <vector>

#include "sound/decoder.h"
#include "sound/rate_converter.h"
#include "sound/vorbis_stream.h"

class OggDecoder : public SoundDecoder, private FrameSource {
public:
    // source is positioned at the "OggS" of the first page. A stream the
    // library refuses leaves vorbis null and problem set.
    explicit OggDecoder(std::unique_ptr<Reader> source, int32_t arenaLimit = VorbisArenaLimit);
    ~OggDecoder() override;

    int32_t decode(StereoFrame* out, int32_t count) override;

    stb_vorbis* vorbis = nullptr;
    std::vector<uint8_t> workBuffer;  // the library's arena
    std::vector<uint8_t> fileData;
    std::vector<VorbisLink> links;    // the chained streams that open
    size_t link = 0;                  // the one playing

private:
    int32_t readFrames(StereoFrame* out, int32_t count) override;
    // Moves on to the next chained stream; false when there is none.
    bool nextLink();

    RateConverter converter{OutputRate, ConversionCopy};
};
