#include "sound/ogg_decoder.h"

#include "sound/vorbis_api.h"
#include "sound/vorbis_headers.h"

OggDecoder::OggDecoder(std::unique_ptr<Reader> s) : SoundDecoder(std::move(s)) {
    channels = 2;
    Reader& r = *source;
    int32_t fileSize = r.remaining();
    if (fileSize <= 0) return;
    fileData.resize(static_cast<size_t>(fileSize));
    if (!r.read(fileData.data(), fileSize)) return;
    if (!vorbisCommentsFit(fileData.data(), fileSize, VorbisArenaSize)) return;
    workBuffer.resize(VorbisArenaSize);
    stb_vorbis_alloc arena;
    arena.alloc_buffer = reinterpret_cast<char*>(workBuffer.data());
    arena.alloc_buffer_length_in_bytes = VorbisArenaSize;
    int error = 0;
    vorbis = stb_vorbis_open_memory(fileData.data(), fileSize, &error, &arena);
}

OggDecoder::~OggDecoder() {
    if (vorbis) stb_vorbis_close(vorbis);
}

int32_t OggDecoder::decode(StereoFrame* out, int32_t count) {
    if (!vorbis) return 0;
    int32_t written = 0;
    while (written < count) {
        int got = stb_vorbis_get_samples_short_interleaved(
            vorbis, 2, reinterpret_cast<short*>(out + written), (count - written) * 2);
        if (got <= 0) break;
        written += got;
    }
    return written;
}
