#include "tests/sound/wave_bytes.h"

#include <cstdio>
#include <filesystem>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int openFileCount() {
#ifdef _WIN32
    // The C runtime hands out the lowest free descriptor: with no gaps below
    // it, that is the number of files open.
    int fd = _open("NUL", _O_RDONLY);
    if (fd >= 0) _close(fd);
    return fd;
#else
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++n;
    }
    return n;
#endif
}

std::string writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return name;
}
