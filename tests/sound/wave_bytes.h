// Builds RIFF WAVE files byte by byte, so each test shows the one field it
// is about, and wraps byte blocks in owned Readers for play and openDecoder.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/reader.h"

class WaveBytes {
public:
    WaveBytes() {
        text("RIFF");
        u32(0);
        text("WAVE");
    }

    WaveBytes& text(const char* s) {
        while (*s) bytes.push_back(static_cast<uint8_t>(*s++));
        return *this;
    }
    WaveBytes& u8(uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    WaveBytes& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    WaveBytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    WaveBytes& s16(int16_t v) { return u16(static_cast<uint16_t>(v)); }

    // A fmt chunk; extra > 0 makes it that many bytes longer (cbSize and beyond).
    WaveBytes& fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t extra = 0) {
        text("fmt ").u32(16 + extra).u16(tag).u16(channels).u32(rate);
        u32(rate * channels * bits / 8).u16(static_cast<uint16_t>(channels * bits / 8)).u16(bits);
        for (uint32_t i = 0; i < extra; ++i) u8(0xEE);
        return *this;
    }
    WaveBytes& pcm(uint16_t channels, uint32_t rate, uint16_t bits) { return fmt(1, channels, rate, bits); }
    // A data chunk header stating size; the samples follow with u8/s16.
    WaveBytes& data(uint32_t size) { return text("data").u32(size); }
    WaveBytes& data8(std::initializer_list<uint8_t> values) {
        data(static_cast<uint32_t>(values.size()));
        for (uint8_t v : values) u8(v);
        return *this;
    }
    WaveBytes& data16(const std::vector<int16_t>& values) {
        data(static_cast<uint32_t>(values.size() * 2));
        for (int16_t v : values) s16(v);
        return *this;
    }

    std::vector<uint8_t> bytes;
};

// An owned memory Reader over block; the block must outlive it.
inline std::unique_ptr<Reader> readerOver(const std::vector<uint8_t>& block) {
    return std::make_unique<Reader>(memoryReader(block.data(), static_cast<int32_t>(block.size())));
}

// A mono 16-bit 44100 Hz sample holding frames copies of value: one output
// frame per source frame.
inline std::vector<uint8_t> constantSample(int32_t frames, int16_t value) {
    WaveBytes w;
    w.pcm(1, 44100, 16).data16(std::vector<int16_t>(static_cast<size_t>(frames), value));
    return w.bytes;
}

// Whether this process still holds the named file open: a released file
// Reader lets go of it.
bool fileInUse(const std::string& name);

// Writes bytes to a file in the working folder; returns its name.
std::string writeFile(const std::string& name, const std::vector<uint8_t>& bytes);
