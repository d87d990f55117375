// The file layer on POSIX: open(2) with the checks that keep a FIFO or a
// device from blocking or being read as a level, then stdio.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/file.h"

struct FileHandle {
    std::FILE* stream;
};

namespace {

FileOpenError reasonFor(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR: return FileOpenMissing;
        case EACCES:
        case EPERM: return FileOpenNoPermission;
        case EISDIR: return FileOpenIsDirectory;
        default: return FileOpenFailed;
    }
}

// Ends a failed open: closes the descriptor if there is one, so that no refusal leaks it, and
// returns null for fileOpen to pass on.
FileHandle* refuse(FileOpenError reason, FileOpenError* why, int fd = -1) {
    if (fd >= 0) ::close(fd);
    if (why) *why = reason;
    return nullptr;
}

}  // namespace

FileHandle* fileOpen(const char* name, const char* mode, FileOpenError* why) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse(reasonFor(errno), why);
    struct stat st;
    // The checks ask the open descriptor, not the name, so they describe the very file that will
    // be read.
    if (::fstat(fd, &st) != 0) return refuse(FileOpenFailed, why, fd);
    if (S_ISDIR(st.st_mode)) return refuse(FileOpenIsDirectory, why, fd);
    if (!S_ISREG(st.st_mode)) return refuse(FileOpenNotRegular, why, fd);
    // O_NONBLOCK was needed only for the open itself, so it is cleared before stdio takes over.
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return refuse(FileOpenFailed, why, fd);
    // On success the stream owns the descriptor; on failure it is still ours to close.
    std::FILE* f = ::fdopen(fd, mode);
    if (!f) return refuse(FileOpenFailed, why, fd);
    if (why) *why = FileOpenOk;
    return new FileHandle{f};
}

int32_t fileRead(void* destination, int32_t elementSize, int32_t count, FileHandle* file) {
    // A negative size would turn into a huge size_t below.
    if (elementSize <= 0 || count <= 0) return 0;
    // Counts whole elements: with 10 bytes left and elements of 4, the result is 2.
    return static_cast<int32_t>(
        std::fread(destination, static_cast<size_t>(elementSize), static_cast<size_t>(count), file->stream));
}

int32_t fileSeek(FileHandle* file, int32_t offset, int32_t origin) {
    static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (origin < 0 || origin > 2) return 1;
    return std::fseek(file->stream, offset, whence[origin]) == 0 ? 0 : 1;
}

int32_t fileTell(FileHandle* file) {
    long at = std::ftell(file->stream);
    // A position too large for 32 bits is reported as -1 rather than cut short.
    return at < 0 || at > INT32_MAX ? -1 : static_cast<int32_t>(at);
}

int64_t fileSize(FileHandle* file) {
    struct stat st;
    // Measuring this way leaves the read position where it is.
    if (::fstat(::fileno(file->stream), &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

int32_t fileClose(FileHandle* file) {
    int r = std::fclose(file->stream);
    // fclose gives up the stream even when it reports failure, so the handle is finished either
    // way.
    delete file;
    return r == 0 ? 0 : -1;
}
