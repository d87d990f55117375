#include "sound/wav_decoder.h"

#include <algorithm>
#include <cstring>

namespace {

struct FormatChunk {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

constexpr uint16_t FormatPcm = 1;
constexpr int32_t FormatChunkSize = 16;

bool readFormat(Reader& r, FormatChunk& f) {
    return r.readValue(f.formatTag) && r.readValue(f.channels) && r.readValue(f.samplesPerSec) &&
           r.readValue(f.avgBytesPerSec) && r.readValue(f.blockAlign) &&
           r.readValue(f.bitsPerSample);
}

// A chunk size straight from the file: skipping it must not leave the
// source, wrap the position or walk backwards.
bool skipChunkBytes(Reader& r, uint32_t n) {
    if (r.remaining() < 0 || n > static_cast<uint32_t>(r.remaining())) return false;
    return r.skip(static_cast<int32_t>(n));
}

int16_t widen8(uint8_t b) { return static_cast<int16_t>(b * 257 - 32768); }

std::unique_ptr<SoundDecoder> makeDecoder(std::unique_ptr<Reader>& source, const FormatChunk& format,
                                          uint32_t chunkSize) {
    // A data chunk that claims more than the source holds plays what is there.
    uint32_t available = static_cast<uint32_t>(std::max(source->remaining(), 0));
    int32_t dataSize = static_cast<int32_t>(std::min(chunkSize, available));
    // Rates beyond int32 are far above the output rate: they play nothing.
    int32_t rate = static_cast<int32_t>(std::min<uint32_t>(format.samplesPerSec, 0x7FFFFFFF));
    return std::make_unique<WavDecoder>(std::move(source), format.channels, rate,
                                        format.bitsPerSample, dataSize);
}

}  // namespace

int32_t repeatCount(int32_t sampleRate) { return sampleRate > 0 ? OutputRate / sampleRate : 0; }

WavDecoder::WavDecoder(std::unique_ptr<Reader> s, int32_t ch, int32_t rate, int32_t bits,
                       int32_t size)
    : SoundDecoder(std::move(s)), sampleRate(rate), dataSize(size), bitsPerSample(bits) {
    channels = ch;
}

int32_t WavDecoder::decode(StereoFrame* out, int32_t count) {
    Reader& r = *source;
    if (r.position - dataStart >= dataSize) return 0;
    StereoFrame frame;
    bool ok = false;
    if (bitsPerSample == 16) {
        if (channels == 2) {
            ok = r.readValue(frame.left) && r.readValue(frame.right);
        } else {
            ok = r.readValue(frame.left);
            frame.right = frame.left;
        }
    } else if (bitsPerSample == 8) {
        uint8_t b[2] = {0, 0};
        if (channels == 2) {
            ok = r.read(b, 2);
            frame = {widen8(b[0]), widen8(b[1])};
        } else {
            ok = r.read(b, 1);
            frame = {widen8(b[0]), widen8(b[0])};
        }
    }
    // A frame cut off by the end of the source is not played.
    if (!ok) return 0;
    int32_t n = std::min(repeatCount(sampleRate), count);
    for (int32_t i = 0; i < n; ++i) out[i] = frame;
    return std::max(n, 0);
}

std::unique_ptr<SoundDecoder> openWavDecoder(std::unique_ptr<Reader>& source) {
    Reader& r = *source;
    // RIFF size and form type: nothing is checked against them.
    if (!r.skip(8)) return nullptr;
    FormatChunk format;
    bool haveFormat = false;
    while (r.position < r.size) {
        char id[4];
        uint32_t size = 0;
        if (!r.read(id, 4) || !r.readValue(size)) return nullptr;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            // A fmt chunk shorter than its fixed fields is damaged.
            if (size < FormatChunkSize || !readFormat(r, format)) return nullptr;
            if (!skipChunkBytes(r, size - FormatChunkSize)) return nullptr;
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!haveFormat || format.formatTag != FormatPcm) return nullptr;
            return makeDecoder(source, format, size);
        } else if (!skipChunkBytes(r, size)) {
            return nullptr;
        }
    }
    return nullptr;
}
