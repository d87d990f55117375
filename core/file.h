// The file layer: the platform backend provides these (POSIX stdio on Linux,
// CreateFileA and friends on Windows). The Reader sits on them.
#pragma once
#include <cstdint>

struct FileHandle;

enum FileOrigin { FileBegin = 0, FileCurrent = 1, FileEnd = 2 };

FileHandle* fileOpen(const char* name, const char* mode);  // null when it cannot be opened
int32_t fileRead(void* destination, int32_t elementSize, int32_t count, FileHandle* file);
int32_t fileSeek(FileHandle* file, int32_t offset, int32_t origin);  // 0 ok, 1 failed
int32_t fileTell(FileHandle* file);
int32_t fileClose(FileHandle* file);  // -1 when closing failed, else 0
