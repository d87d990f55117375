// Reads the picture back from the GL and writes it as a PNG, for tests and
// the headless runner.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;  // top row first

    // The texel at (x, y) counted from the top-left corner.
    const uint8_t* at(int32_t x, int32_t y) const {
        return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    }
};

// Reads width x height pixels of the current read buffer (the back buffer of
// a double-buffered context) and turns them top row first.
Picture readPicture(int32_t width, int32_t height);

// False when the file cannot be written.
bool writePng(const Picture& picture, const std::string& path);
