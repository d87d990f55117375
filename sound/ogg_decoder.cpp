/*
 * The constructor measures every chained stream and allocates all buffers, then opens the first
 * stream. After that, decode asks the current stream's converter for output frames, and the
 * converter calls back into readFrames for frames at the stream's own rate. When a stream runs
 * dry, nextLink reopens the library on the next one in the same arena. The index link selects from
 * both links and converters, so the two stay in the same order. A null vorbis means nothing is
 * left to play, and decode then returns 0.
 */
#include "sound/ogg_decoder.h"

#include <algorithm>

#include "sound/vorbis_api.h"

namespace {

constexpr int32_t WideBlockFrames = 256;

}  // namespace

OggDecoder::OggDecoder(std::unique_ptr<Reader> s, int32_t arenaLimit) : SoundDecoder(std::move(s)) {
    channels = 2;
    Reader& r = *source;
    int32_t size = r.remaining();
    if (size <= 0) {
        problem = "the Ogg file is empty";
        return;
    }
    if (r.file) {
        fileData.resize(static_cast<size_t>(size));
        if (!r.read(fileData.data(), size)) {
            problem = "the Ogg file cannot be read";
            return;
        }
        stream = fileData.data();
    } else {
        // A copy per channel would multiply a large sample by the channels
        // that play it; the source outlives its decoder.
        stream = r.data + r.position;
    }
    VorbisChain chain = measureVorbisChain(stream, size, arenaLimit);
    if (chain.links.empty()) {
        problem = chain.problem;
        return;
    }
    links = std::move(chain.links);
    // One stream is open at a time, so the buffers need the maximum over the streams, not the sum.
    int32_t arenaBytes = 0, widest = 0;
    for (const VorbisLink& l : links) {
        arenaBytes = std::max(arenaBytes, l.arenaBytes);
        widest = std::max(widest, l.channels);
    }
    workBuffer.resize(static_cast<size_t>(arenaBytes));
    for (const VorbisLink& l : links)
        converters.emplace_back(l.sampleRate, conversionFor(l.sampleRate, false));
    if (widest > 2) wide.resize(static_cast<size_t>(WideBlockFrames * widest));
    link = 0;
    vorbis = reopenVorbis(stream + links[0].offset, links[0].size, workBuffer);
    if (!vorbis) {
        problem = "the Vorbis library refuses the stream";
        return;
    }
    startLink();
}

OggDecoder::~OggDecoder() {
    if (vorbis) stb_vorbis_close(vorbis);
}

int32_t OggDecoder::decode(StereoFrame* out, int32_t count) {
    int32_t written = 0;
    while (written < count && vorbis) {
        // A converter comes up short only when its stream has ended. If 512 frames are asked and
        // 200 remain, the next stream continues at out + 200 with 312 still wanted.
        written += converters[link].convert(*this, out + written, count - written);
        if (written < count && !nextLink()) break;
    }
    return written;
}

int64_t OggDecoder::filteredLength() const {
    // Past any real length: a damaged page's granule cannot overflow the sums.
    constexpr int64_t MostFrames = int64_t{1} << 40;
    if (!vorbis) return -1;
    bool filtered = false;
    int64_t frames = 0;
    for (size_t i = 0; i < links.size(); ++i) {
        // One filtered stream is enough for the total to count them all: 44100 frames at 44100 Hz
        // plus 48000 at 48000 Hz give 88200.
        filtered = filtered || converters[i].filters();
        frames = std::min(frames + converters[i].outputFrames(std::min(links[i].frames, MostFrames)),
                          MostFrames);
    }
    return filtered ? frames : -1;
}

// Mono and stereo come from the library as they are; wider streams come as
// their own channels and go through the fold that WAVE files use.
int32_t OggDecoder::readFrames(StereoFrame* out, int32_t count) {
    int32_t streamChannels = links[link].channels;
    int32_t written = 0;
    while (written < count) {
        if (streamChannels <= 2) {
            // The last argument counts shorts, but the result counts frames. Asking for 2 channels
            // makes the library put mono on both sides.
            int got = stb_vorbis_get_samples_short_interleaved(
                vorbis, 2, reinterpret_cast<short*>(out + written), (count - written) * 2);
            if (got <= 0) break;
            written += got;
            continue;
        }
        int32_t wanted = std::min(count - written, WideBlockFrames);
        int got = stb_vorbis_get_samples_short_interleaved(vorbis, streamChannels, wide.data(),
                                                           wanted * streamChannels);
        if (got <= 0) break;
        for (int32_t i = 0; i < got; ++i) {
            const int16_t* frame = wide.data() + i * streamChannels;
            out[written + i] = foldFrame(downmix, streamChannels, [frame](int32_t c) { return frame[c]; });
        }
        written += got;
    }
    return written;
}

void OggDecoder::startLink() {
    const VorbisLink& l = links[link];
    if (l.channels > 2) downmix = downmixForVorbis(l.channels);
}

bool OggDecoder::nextLink() {
    // Closed first, because the next stream's decoder is built in the same workBuffer.
    stb_vorbis_close(vorbis);
    vorbis = nullptr;
    // Streams that fail to reopen are skipped. At the end link equals links.size(), and the null
    // vorbis keeps decode from indexing with it.
    while (++link < links.size()) {
        const VorbisLink& next = links[link];
        vorbis = reopenVorbis(stream + next.offset, next.size, workBuffer);
        if (vorbis) {
            startLink();
            return true;
        }
    }
    return false;
}
