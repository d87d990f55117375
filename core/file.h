// The file layer the Reader sits on, built for the operating system:
// core/file_posix.cpp (Linux, and Emscripten's in-memory file system) and
// core/file_win32.cpp (CreateFileA and friends).
#pragma once
#include <cstdint>

struct FileHandle;

enum FileOrigin { FileBegin = 0, FileCurrent = 1, FileEnd = 2 };

// Why a file did not open.
enum FileOpenError {
    FileOpenOk,
    FileOpenMissing,
    FileOpenIsDirectory,
    FileOpenNoPermission,
    FileOpenNotRegular,  // a FIFO, a device, a socket: nothing a level or music file is
    FileOpenFailed,      // any other reason the system gives
};

// Opens a regular file for reading; null when it cannot be opened, with the
// reason in why when given. Only regular files open, and opening never waits
// (a FIFO is refused at once instead of blocking until a writer comes).
FileHandle* fileOpen(const char* name, const char* mode, FileOpenError* why = nullptr);
int32_t fileRead(void* destination, int32_t elementSize, int32_t count, FileHandle* file);
int32_t fileSeek(FileHandle* file, int32_t offset, int32_t origin);  // 0 ok, 1 failed
int32_t fileTell(FileHandle* file);
// The file's length in 64 bits; -1 when it cannot be measured.
int64_t fileSize(FileHandle* file);
int32_t fileClose(FileHandle* file);  // -1 when closing failed, else 0
