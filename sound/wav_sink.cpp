/*
 * Streams mixed audio to disk behind a placeholder header, then seeks back to patch in the sizes
 * once they are known. Both mixing calls end in writeFrames, which counts frames and enforces the
 * size limit. The first failure sets a flag that stops further writes and makes close return
 * false; open clears it.
 */
#include "sound/wav_sink.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "sound/audio_lock.h"
#include "sound/mixer.h"

namespace {

// 12 bytes of RIFF header, 24 of fmt chunk and 8 of data chunk header.
constexpr int32_t HeaderSize = 44;
// The RIFF size fields are 32 bits: the file stops growing before they wrap.
constexpr int64_t MaxDataBytes = 0xFFFFFFFFll - (HeaderSize - 8);

void put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t* p, uint32_t v) {
    put16(p, v & 0xFFFF);
    put16(p + 2, v >> 16);
}

std::array<uint8_t, HeaderSize> makeHeader(uint32_t dataBytes) {
    std::array<uint8_t, HeaderSize> h{};
    std::memcpy(&h[0], "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: with no data it is 36.
    put32(&h[4], dataBytes + HeaderSize - 8);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    put32(&h[16], 16);
    put16(&h[20], 1);  // PCM
    put16(&h[22], 2);
    put32(&h[24], OutputRate);
    // Bytes per second: 4 bytes per stereo frame.
    put32(&h[28], OutputRate * 4);
    put16(&h[32], 4);
    put16(&h[34], 16);
    std::memcpy(&h[36], "data", 4);
    put32(&h[40], dataBytes);
    return h;
}

}  // namespace

// The result is lost here; call close directly to learn whether the file is whole.
WavSink::~WavSink() { close(); }

// Finishes a file that is still open before starting another.
bool WavSink::open(const std::string& path, std::string& message) {
    close();
    file = std::fopen(path.c_str(), "wb");
    frames = 0;
    failed = false;
    if (!file) {
        message = "Kestrune: " + path + ": cannot write the sound file: " + std::strerror(errno);
        return false;
    }
    auto header = makeHeader(0);
    if (std::fwrite(header.data(), 1, header.size(), file) != header.size()) failed = true;
    return !failed;
}

bool WavSink::writeFrames(const StereoFrame* data, int32_t count) {
    if (!file || failed || count < 0) return false;
    // Checked before anything is written, so the byte count that close narrows to 32 bits always
    // fits.
    if ((frames + count) * 4 > MaxDataBytes) {
        failed = true;
        return false;
    }
    // Little-endian on disk whatever the host.
    std::array<uint8_t, framesPerBuffer * 4> bytes;
    for (int32_t done = 0; done < count;) {
        int32_t n = std::min(count - done, framesPerBuffer);
        for (int32_t i = 0; i < n; ++i) {
            // The cast keeps the two's complement bits: -2 becomes 0xFFFE, stored as FE FF.
            put16(&bytes[i * 4], static_cast<uint16_t>(data[done + i].left));
            put16(&bytes[i * 4 + 2], static_cast<uint16_t>(data[done + i].right));
        }
        if (std::fwrite(bytes.data(), 4, static_cast<size_t>(n), file) != static_cast<size_t>(n)) {
            failed = true;
            return false;
        }
        done += n;
    }
    // Reached only when the whole request was written; a partial write is never counted.
    frames += count;
    return true;
}

bool WavSink::mixBuffer() {
    std::array<StereoFrame, framesPerBuffer> buffer;
    {
        // The lock covers the mixing only, so slow disk writes do not hold up other users of
        // audioLock.
        std::lock_guard<std::mutex> hold(audioLock);
        fillBuffer(buffer.data());
    }
    return writeFrames(buffer.data(), framesPerBuffer);
}

// seconds counts from open, not from this call; the last buffer may overshoot it, and a time
// already reached writes nothing.
bool WavSink::mixUntil(double seconds) {
    while (static_cast<double>(frames) < seconds * OutputRate) {
        if (!mixBuffer()) return false;
    }
    return true;
}

// A repeated call does no work and gives the same answer. After a failure the header keeps its
// zero sizes.
bool WavSink::close() {
    if (!file) return !failed;
    if (!failed) {
        auto header = makeHeader(static_cast<uint32_t>(frames * 4));
        if (std::fseek(file, 0, SEEK_SET) != 0 ||
            std::fwrite(header.data(), 1, header.size(), file) != header.size())
            failed = true;
    }
    // fclose flushes buffered data, so a full disk may show up only here.
    if (std::fclose(file) != 0) failed = true;
    file = nullptr;
    return !failed;
}
