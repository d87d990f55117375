#include "sound/decoder.h"

#include <cstring>

#include "sound/ogg_decoder.h"
#include "sound/wav_decoder.h"

SoundDecoder::SoundDecoder(std::unique_ptr<Reader> s) : source(std::move(s)) {
    if (source) dataStart = source->position;
}

SoundDecoder::~SoundDecoder() { releaseSource(source); }

int32_t SoundDecoder::decode(StereoFrame*, int32_t) { return 0; }

void releaseSource(std::unique_ptr<Reader>& source) {
    if (source) closeReader(*source);
    source.reset();
}

std::unique_ptr<SoundDecoder> openDecoder(std::unique_ptr<Reader>& source) {
    if (!source) return nullptr;
    char tag[4];
    if (!source->read(tag, 4)) return nullptr;
    if (std::memcmp(tag, "RIFF", 4) == 0) return openWavDecoder(source);
    if (std::memcmp(tag, "OggS", 4) == 0) {
        // The library wants the stream from its first byte.
        if (!source->seek(source->position - 4)) return nullptr;
        return std::make_unique<OggDecoder>(std::move(source));
    }
    return nullptr;
}
