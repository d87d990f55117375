/*
 * Plays a chained Ogg Vorbis file from memory, one stream after another. The constructor loads the
 * file, measures its streams and opens the first; decode then pulls through the converter, which
 * calls back into readFrames for library frames. A null vorbis stands for both a refused file and
 * a finished one, and decode returns 0 for either.
 */
#include "sound/ogg_decoder.h"

#include <algorithm>

#include "sound/vorbis_api.h"

OggDecoder::OggDecoder(std::unique_ptr<Reader> s, int32_t arenaLimit) : SoundDecoder(std::move(s)) {
    channels = 2;
    Reader& r = *source;
    int32_t fileSize = r.remaining();
    if (fileSize <= 0) {
        problem = "the Ogg file is empty";
        return;
    }
    fileData.resize(static_cast<size_t>(fileSize));
    if (!r.read(fileData.data(), fileSize)) {
        problem = "the Ogg file cannot be read";
        return;
    }
    VorbisChain chain = measureVorbisChain(fileData.data(), fileSize, arenaLimit);
    if (chain.links.empty()) {
        problem = chain.problem;
        return;
    }
    links = std::move(chain.links);
    int32_t arenaBytes = 0;
    // All streams reuse this arena in turn, so the largest need decides its size.
    for (const VorbisLink& l : links) arenaBytes = std::max(arenaBytes, l.arenaBytes);
    workBuffer.resize(static_cast<size_t>(arenaBytes));
    link = 0;
    vorbis = reopenVorbis(fileData.data() + links[0].offset, links[0].size, workBuffer);
    if (!vorbis) {
        problem = "the Vorbis library refuses the stream";
        return;
    }
    converter = RateConverter(links[0].sampleRate, conversionFor(links[0].sampleRate, false));
}

OggDecoder::~OggDecoder() {
    if (vorbis) stb_vorbis_close(vorbis);
}

int32_t OggDecoder::decode(StereoFrame* out, int32_t count) {
    int32_t written = 0;
    while (written < count && vorbis) {
        written += converter.convert(*this, out + written, count - written);
        // A short count means the stream has ended: with 2304 asked and 1000 delivered, the next
        // stream is asked for 1304.
        if (written < count && !nextLink()) break;
    }
    return written;
}

int32_t OggDecoder::readFrames(StereoFrame* out, int32_t count) {
    int32_t written = 0;
    while (written < count) {
        // The library takes its limit in shorts but returns frames, hence the factor of 2 here and
        // none below.
        int got = stb_vorbis_get_samples_short_interleaved(
            vorbis, 2, reinterpret_cast<short*>(out + written), (count - written) * 2);
        if (got <= 0) break;
        written += got;
    }
    return written;
}

bool OggDecoder::nextLink() {
    // Closed before the next open, because both streams use workBuffer.
    stb_vorbis_close(vorbis);
    vorbis = nullptr;
    // A stream that fails to reopen is passed over.
    while (++link < links.size()) {
        const VorbisLink& next = links[link];
        vorbis = reopenVorbis(fileData.data() + next.offset, next.size, workBuffer);
        if (vorbis) {
            converter = RateConverter(next.sampleRate, conversionFor(next.sampleRate, false));
            return true;
        }
    }
    return false;
}
