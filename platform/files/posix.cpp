/*
 * Implements the engine's file calls on C stdio, with a heap-allocated FileHandle that fileOpen
 * creates and fileClose deletes.
 */
#include <cstdio>

#include "core/file.h"

struct FileHandle {
    std::FILE* stream;
};

FileHandle* fileOpen(const char* name, const char* mode) {
    std::FILE* f = std::fopen(name, mode);
    if (!f) return nullptr;
    return new FileHandle{f};
}

int32_t fileRead(void* destination, int32_t elementSize, int32_t count, FileHandle* file) {
    // A negative size or count would turn into a huge size_t in the casts below.
    if (elementSize <= 0 || count <= 0) return 0;
    // Counts whole elements, not bytes: with 10 bytes left and elements of 4, the result is 2.
    return static_cast<int32_t>(std::fread(destination, static_cast<size_t>(elementSize),
                                           static_cast<size_t>(count), file->stream));
}

int32_t fileSeek(FileHandle* file, int32_t offset, int32_t origin) {
    static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (origin < 0 || origin > 2) return 1;
    return std::fseek(file->stream, offset, whence[origin]) == 0 ? 0 : 1;
}

int32_t fileTell(FileHandle* file) { return static_cast<int32_t>(std::ftell(file->stream)); }

int32_t fileClose(FileHandle* file) {
    int r = std::fclose(file->stream);
    delete file;
    return r == 0 ? 0 : -1;
}
