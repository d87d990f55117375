// The file layer on the Windows kernel: CreateFileA, ReadFile, SetFilePointer
// and CloseHandle. Only reading is ever asked for.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <memory>

#include "core/file.h"

struct FileHandle {
    HANDLE handle = INVALID_HANDLE_VALUE;
};

namespace {

FileOpenError reasonFor(DWORD error, const char* name) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME: return FileOpenMissing;
        case ERROR_ACCESS_DENIED: {
            // Opening a folder as a file is refused as access denied too.
            DWORD attributes = GetFileAttributesA(name);
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
                return FileOpenIsDirectory;
            return FileOpenNoPermission;
        }
        default: return FileOpenFailed;
    }
}

}  // namespace

FileHandle* fileOpen(const char* name, const char*, FileOpenError* why) {
    auto file = std::make_unique<FileHandle>();
    file->handle = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               0, nullptr);
    if (file->handle == INVALID_HANDLE_VALUE) {
        if (why) *why = reasonFor(GetLastError(), name);
        return nullptr;
    }
    // Pipes, consoles and devices open by name too; only files on a disk are read.
    if (GetFileType(file->handle) != FILE_TYPE_DISK) {
        CloseHandle(file->handle);
        if (why) *why = FileOpenNotRegular;
        return nullptr;
    }
    if (why) *why = FileOpenOk;
    return file.release();
}

int32_t fileRead(void* destination, int32_t elementSize, int32_t count, FileHandle* file) {
    if (elementSize <= 0 || count <= 0) return 0;
    // The byte count must fit ReadFile's 32-bit count; larger asks read nothing.
    uint64_t bytes = static_cast<uint64_t>(elementSize) * static_cast<uint64_t>(count);
    if (bytes > 0xFFFFFFFFull) return 0;
    DWORD got = 0;
    if (!ReadFile(file->handle, destination, static_cast<DWORD>(bytes), &got, nullptr)) return 0;
    return static_cast<int32_t>(got / static_cast<DWORD>(elementSize));
}

int32_t fileSeek(FileHandle* file, int32_t offset, int32_t origin) {
    static const DWORD methods[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
    if (origin < 0 || origin > 2) return 1;
    SetLastError(NO_ERROR);
    DWORD r = SetFilePointer(file->handle, offset, nullptr, methods[origin]);
    // INVALID_SET_FILE_POINTER is also a valid low offset; the last error tells them apart.
    if (r == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return 1;
    return 0;
}

int32_t fileTell(FileHandle* file) {
    DWORD at = SetFilePointer(file->handle, 0, nullptr, FILE_CURRENT);
    return at > INT32_MAX ? -1 : static_cast<int32_t>(at);
}

int64_t fileSize(FileHandle* file) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file->handle, &size)) return -1;
    return static_cast<int64_t>(size.QuadPart);
}

int32_t fileClose(FileHandle* file) {
    std::unique_ptr<FileHandle> owned(file);
    HANDLE handle = owned->handle;
    owned.reset();
    if (handle == INVALID_HANDLE_VALUE) return 0;
    return CloseHandle(handle) ? 0 : -1;
}
