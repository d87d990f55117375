/*
 * Writes test files and tells whether one is held open: by an exclusive open on Windows, elsewhere
 * by the process's descriptor links.
 */
#include "tests/sound/wave_bytes.h"

#include <cstdio>
#include <filesystem>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

bool fileInUse(const std::string& name) {
#ifdef _WIN32
    // An exclusive open fails while anyone else holds the file.
    HANDLE h = CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // A missing file also fails to open, but counts as not in use.
    if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(h);
    return false;
#else
    std::error_code ignored;
    // The links hold absolute paths, so the name is resolved before comparing.
    auto target = std::filesystem::canonical(name, ignored);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        if (std::filesystem::read_symlink(entry.path(), ignored) == target) return true;
    }
    return false;
#endif
}

std::string writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // The name comes back even when the file could not be opened.
    return name;
}
