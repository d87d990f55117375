// A forward byte reader over an open file or a memory block. It never reads
// outside its source: a read or skip past the end reads nothing, sets `failed`
// and returns false, so the caller can report a damaged file.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/file.h"

struct Reader {
    FileHandle* file = nullptr;     // file Reader: the open file
    const uint8_t* data = nullptr;  // memory Reader: first byte of the block
    int32_t size = -1;              // length of the file or block; -1 until measured
    int32_t position = 0;           // offset of the next byte from the source's start
    bool failed = false;            // a read or skip went past the end

    // Memory Readers copy in place, so the loader's many small field reads
    // cost a bounds check and a move; everything else takes readSlow.
    bool read(void* destination, int32_t n) {
        if (!file && n >= 0 && n <= size - position) {
            if (n > 0) std::memcpy(destination, data + position, static_cast<size_t>(n));
            position += n;
            return true;
        }
        return readSlow(destination, n);
    }
    bool skip(int32_t n);
    bool seek(int32_t p);  // absolute positioning
    int32_t remaining() const { return size - position; }

    template <typename T>
    bool readValue(T& out) {
        return read(&out, static_cast<int32_t>(sizeof(T)));
    }

    bool readSlow(void* destination, int32_t n);  // files, and reads past the end
};

// The largest file a Reader opens: positions are 32-bit, and a level or a
// piece of music is read whole into memory.
constexpr int64_t MaxReaderFileBytes = int64_t{1} << 30;

// Why a file did not open, in a few words ("no such file", ...).
const char* fileOpenErrorText(FileOpenError error);

// Fills a Reader over the named file and measures its length; false when the
// file cannot be opened, is not a regular file, or is larger than
// MaxReaderFileBytes. why then says so in a few words ("no such file", "is a
// directory", "permission denied", ...).
bool openReader(Reader& reader, const char* name, const char** why = nullptr);
// Reads the whole named file into out through openReader, so every file a
// program takes (levels, music, scripts, traces) passes the same checks;
// false with why as openReader gives it, or "it cannot be read".
bool readWholeFile(const char* name, std::string& out, const char** why = nullptr);
// A Reader over a block of memory; the caller keeps the block alive.
Reader memoryReader(const uint8_t* data, int32_t size);
// Closes the Reader's file, if it has one.
void closeReader(Reader& reader);

// Reads count elements of 1, 2 or 4 bytes (or any trivially copyable record)
// into out. count 0 leaves out empty and reads nothing. A byte size that
// overflows 32 bits or passes the end of the source fails without allocating.
template <typename T>
bool readArray(Reader& reader, std::vector<T>& out, uint32_t count) {
    out.clear();
    if (count == 0) return true;
    uint64_t bytes = static_cast<uint64_t>(count) * sizeof(T);
    if (bytes > 0xFFFFFFFFull || reader.remaining() < 0 ||
        bytes > static_cast<uint64_t>(reader.remaining())) {
        reader.failed = true;
        return false;
    }
    if constexpr (sizeof(T) == 1) {
        // Bytes from memory: one copy, without first zero-filling the vector.
        if (!reader.file) {
            const uint8_t* from = reader.data + reader.position;
            out.assign(reinterpret_cast<const T*>(from), reinterpret_cast<const T*>(from + bytes));
            reader.position += static_cast<int32_t>(bytes);
            return true;
        }
    }
    out.resize(count);
    return reader.read(out.data(), static_cast<int32_t>(bytes));
}
