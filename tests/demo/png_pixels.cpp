/*
 * Decodes an image file through stb_image into a caller-owned RGBA copy, leaving the output
 * untouched when loading fails.
 */
#include "tests/demo/png_pixels.h"

#include "tests/stb_image.h"

bool readPngPixels(const std::string& path, PngPixels& out) {
    int w = 0, h = 0, n = 0;
    unsigned char* p = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!p) return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(p, p + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(p);
    return true;
}
