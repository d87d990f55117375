/*
 * Reads bytes in order from an open file or a memory block, checking every request against the
 * source's length first. openReader or memoryReader sets a Reader up, reads move position on, and
 * closeReader must be called at the end, as a Reader has no destructor to close its file. Once
 * failed is set, later successful reads leave it set.
 */
#include "core/reader.h"

#include <cstring>

bool Reader::readSlow(void* destination, int32_t n) {
    if (n < 0 || n > remaining()) {
        failed = true;
        // Zeroing the destination means a field whose read was refused holds zeros instead of
        // leftover bytes.
        if (n > 0) std::memset(destination, 0, static_cast<size_t>(n));
        return false;
    }
    if (n == 0) return true;
    if (file) {
        if (fileRead(destination, 1, n, file) != n) {
            failed = true;
            return false;
        }
    } else {
        std::memcpy(destination, data + position, static_cast<size_t>(n));
    }
    position += n;
    return true;
}

bool Reader::skip(int32_t n) { return seek(position + n); }

bool Reader::seek(int32_t p) {
    if (p < 0 || p > size) {
        failed = true;
        return false;
    }
    // The file moves before position does, so a failed seek leaves position at its old value.
    if (file && fileSeek(file, p, FileBegin) != 0) {
        failed = true;
        return false;
    }
    position = p;
    return true;
}

const char* fileOpenErrorText(FileOpenError error) {
    switch (error) {
        case FileOpenMissing: return "no such file";
        case FileOpenIsDirectory: return "is a directory";
        case FileOpenNoPermission: return "permission denied";
        case FileOpenNotRegular: return "not a regular file";
        default: return "the system refuses it";
    }
}

namespace {

bool refuse(Reader& reader, const char* reason, const char** why) {
    closeReader(reader);
    // The default Reader has size -1, so remaining() is negative and even a read of 0 bytes fails.
    reader = Reader{};
    if (why) *why = reason;
    return false;
}

}  // namespace

bool openReader(Reader& reader, const char* name, const char** why) {
    reader = Reader{};
    FileOpenError error = FileOpenFailed;
    reader.file = fileOpen(name, "rb", &error);
    if (!reader.file) return refuse(reader, fileOpenErrorText(error), why);
    int64_t size = fileSize(reader.file);
    if (size < 0) return refuse(reader, "its size cannot be read", why);
    if (size > MaxReaderFileBytes) return refuse(reader, "larger than 1 GiB", why);
    reader.size = static_cast<int32_t>(size);
    return true;
}

bool readWholeFile(const char* name, std::string& out, const char** why) {
    Reader reader;
    if (!openReader(reader, name, why)) return false;
    out.assign(static_cast<size_t>(reader.size), '\0');
    // An empty file succeeds here: a read of 0 bytes returns true and out stays empty.
    bool read = reader.read(out.data(), reader.size);
    closeReader(reader);
    if (!read) {
        out.clear();
        if (why) *why = "it cannot be read";
    }
    return read;
}

Reader memoryReader(const uint8_t* data, int32_t size) {
    Reader r;
    r.data = data;
    r.size = size;
    return r;
}

void closeReader(Reader& reader) {
    if (reader.file) fileClose(reader.file);
    reader.file = nullptr;
}
