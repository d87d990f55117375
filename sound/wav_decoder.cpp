#include "sound/wav_decoder.h"

#include <algorithm>

namespace {

constexpr int32_t BlockBytes = 4096;  // at least 16 frames of the widest layout

}  // namespace

WavDecoder::WavDecoder(std::unique_ptr<Reader> s, const WaveLayout& l, SoundKind kind)
    : SoundDecoder(std::move(s)),
      layout(l),
      unpacker(l),
      converter(l.sampleRate, conversionFor(l.sampleRate, kind == SoundKindSample)),
      framesLeft(l.frames()),
      bytes(BlockBytes) {
    channels = l.channels;
}

int32_t WavDecoder::decode(StereoFrame* out, int32_t count) { return converter.convert(*this, out, count); }

int64_t WavDecoder::filteredLength() const {
    return converter.filters() ? converter.outputFrames(layout.frames()) : -1;
}

int32_t WavDecoder::readFrames(StereoFrame* out, int32_t count) {
    int32_t frameBytes = layout.frameBytes();
    int32_t n = std::min({count, framesLeft, BlockBytes / frameBytes});
    if (n <= 0) return 0;
    const uint8_t* from = nextBytes(n * frameBytes);
    if (!from) {
        framesLeft = 0;  // a file that shrank under us: play nothing more
        return 0;
    }
    unpacker.unpack(from, n, out);
    framesLeft -= n;
    return n;
}

// A memory source is unpacked where it lies; a file is read in first.
const uint8_t* WavDecoder::nextBytes(int32_t n) {
    Reader& r = *source;
    if (r.file) return r.read(bytes.data(), n) ? bytes.data() : nullptr;
    const uint8_t* at = r.data + r.position;
    return r.skip(n) ? at : nullptr;
}

std::unique_ptr<SoundDecoder> openWavDecoder(std::unique_ptr<Reader>& source, std::string& problem,
                                             SoundKind kind) {
    WaveLayout layout;
    if (!readWaveLayout(*source, layout, problem)) return nullptr;
    auto decoder = std::make_unique<WavDecoder>(std::move(source), layout, kind);
    // It plays, silently and at once to its end; the music names this.
    if (layout.frames() == 0) problem = decoder->problem = "it holds no sound (an empty data chunk)";
    return decoder;
}
