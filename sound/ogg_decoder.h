// Ogg Vorbis music through stb_vorbis. The whole stream is read into memory
// and the library gets one fixed working arena, so decoding on the audio
// thread never allocates.
#pragma once
#include <vector>

#include "sound/decoder.h"

struct stb_vorbis;

constexpr int32_t VorbisArenaSize = 262144;

class OggDecoder : public SoundDecoder {
public:
    // source is positioned at the "OggS" of the first page.
    explicit OggDecoder(std::unique_ptr<Reader> source);
    ~OggDecoder() override;

    // Two-channel 16-bit output whatever the stream holds; the stream is
    // expected at 44100 Hz. A stream the library refused delivers nothing.
    int32_t decode(StereoFrame* out, int32_t count) override;

    stb_vorbis* vorbis = nullptr;
    std::vector<uint8_t> workBuffer;
    std::vector<uint8_t> fileData;
};
