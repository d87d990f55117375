// The pixels of a PNG file, for the tests that look at the runner's pictures.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PngPixels {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top down, four bytes a pixel
};

// False when the file cannot be read as a picture.
bool readPngPixels(const std::string& path, PngPixels& out);
