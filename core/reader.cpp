#include "core/reader.h"

#include <cstring>

bool Reader::readSlow(void* destination, int32_t n) {
    if (n < 0 || n > remaining()) {
        failed = true;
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
    if (file && fileSeek(file, p, FileBegin) != 0) {
        failed = true;
        return false;
    }
    position = p;
    return true;
}

bool openReader(Reader& reader, const char* name) {
    reader = Reader{};
    reader.file = fileOpen(name, "rb");
    if (!reader.file) return false;
    fileSeek(reader.file, 0, FileEnd);
    reader.size = fileTell(reader.file);
    fileSeek(reader.file, 0, FileBegin);
    if (reader.size < 0) {
        closeReader(reader);
        return false;
    }
    return true;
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
