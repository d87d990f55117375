#include "render/screenshot.h"

#include <algorithm>
#include <cstdio>

#include "render/gl.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

Picture readPicture(int32_t width, int32_t height) {
    Picture p;
    // A negative size becomes 0, and an empty picture returns before any GL call.
    p.width = width > 0 ? width : 0;
    p.height = height > 0 ? height : 0;
    size_t row = static_cast<size_t>(p.width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(p.height));
    p.rgba.resize(bottomUp.size());
    if (bottomUp.empty()) return p;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL delivers the bottom row first: at height 480, row 0 of the picture comes from row 479.
    for (int32_t y = 0; y < p.height; ++y)
        std::copy_n(&bottomUp[static_cast<size_t>(p.height - 1 - y) * row], row,
                    &p.rgba[static_cast<size_t>(y) * row]);
    return p;
}

namespace {

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// A full disk shows only when the buffered bytes go out, so the close is
// checked as well as the write.
bool writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

}  // namespace

// The PNG is made in memory and written here: stb's own file writer does not
// look at the result of its writes, so a failed one passed for success.
bool writePng(const Picture& picture, const std::string& path) {
    if (picture.width <= 0 || picture.height <= 0) return false;
    std::vector<uint8_t> png;
    return stbi_write_png_to_func(appendBytes, &png, picture.width, picture.height, 4, picture.rgba.data(),
                                  picture.width * 4) != 0 &&
           writeFileBytes(path, png);
}
