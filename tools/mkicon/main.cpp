// kestrune-mkicon SIZE PATH: draws the game's icon, SIZE x SIZE pixels, into
// the PNG file PATH; kestrune-mkicon --ico PATH PNG...: packs drawn icons
// into one Windows icon file (--help and --version answer instead). The icon
// is drawn from code, as the demo's textures are: a gold rune, a stave with
// two arms like a K, on a rounded slate tile.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/screenshot.h"

namespace {

struct Colour {
    float r, g, b, a;
};

// Everything is drawn on a unit square, y down.
constexpr float CornerRadius = 0.18f;
constexpr float Margin = 0.04f;
constexpr float StrokeHalfWidth = 0.055f;
constexpr float OutlineWidth = 0.025f;
constexpr int SamplesPerAxis = 4;  // 16 samples a pixel smooth the edges

struct Segment {
    float x0, y0, x1, y1;
};

// The stave, and the two arms meeting it a little above the middle.
constexpr Segment Rune[] = {
    {0.36f, 0.22f, 0.36f, 0.78f},
    {0.36f, 0.50f, 0.66f, 0.22f},
    {0.42f, 0.45f, 0.68f, 0.78f},
};

float distanceToSegment(float x, float y, const Segment& s) {
    float dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    float t = std::clamp(((x - s.x0) * dx + (y - s.y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - (s.x0 + t * dx), y - (s.y0 + t * dy));
}

float distanceToRune(float x, float y) {
    float nearest = 1.0f;
    for (const Segment& s : Rune) nearest = std::min(nearest, distanceToSegment(x, y, s));
    return nearest;
}

bool insideTile(float x, float y) {
    float lo = Margin + CornerRadius, hi = 1.0f - Margin - CornerRadius;
    float cx = std::clamp(x, lo, hi), cy = std::clamp(y, lo, hi);
    return std::hypot(x - cx, y - cy) <= CornerRadius;
}

Colour colourAt(float x, float y) {
    if (!insideTile(x, y)) return {0, 0, 0, 0};
    float d = distanceToRune(x, y);
    if (d <= StrokeHalfWidth) {
        float shine = 1.0f - 0.35f * y;  // lighter at the top
        return {0.98f * shine, 0.76f * shine, 0.26f * shine, 1};
    }
    if (d <= StrokeHalfWidth + OutlineWidth) return {0.35f, 0.22f, 0.05f, 1};
    // Slate, darker towards the bottom, with a lighter rim.
    bool rim = !insideTile(x + 0.03f, y) || !insideTile(x - 0.03f, y) || !insideTile(x, y + 0.03f) ||
               !insideTile(x, y - 0.03f);
    float shade = 0.30f - 0.14f * y + (rim ? 0.12f : 0.0f);
    return {shade * 0.75f, shade * 1.05f, shade * 1.2f, 1};
}

Picture drawIcon(int32_t size) {
    Picture picture;
    picture.width = picture.height = size;
    picture.rgba.resize(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (int32_t py = 0; py < size; ++py)
        for (int32_t px = 0; px < size; ++px) {
            Colour sum{0, 0, 0, 0};
            for (int sy = 0; sy < SamplesPerAxis; ++sy)
                for (int sx = 0; sx < SamplesPerAxis; ++sx) {
                    float x = (px + (sx + 0.5f) / SamplesPerAxis) / size;
                    float y = (py + (sy + 0.5f) / SamplesPerAxis) / size;
                    Colour c = colourAt(x, y);
                    // Premultiplied, so see-through samples add no colour.
                    sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
                }
            uint8_t* out = &picture.rgba[(static_cast<size_t>(py) * static_cast<size_t>(size) +
                                          static_cast<size_t>(px)) *
                                         4];
            auto byte = [](float v) {
                return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            float alpha = sum.a / (SamplesPerAxis * SamplesPerAxis);
            float unmultiply = sum.a > 0 ? 1.0f / sum.a : 0.0f;
            out[0] = byte(sum.r * unmultiply);
            out[1] = byte(sum.g * unmultiply);
            out[2] = byte(sum.b * unmultiply);
            out[3] = byte(alpha);
        }
    return picture;
}

// A PNG's width and height, from its IHDR chunk; 0 when it is not a PNG.
int32_t pngSide(const std::vector<uint8_t>& png, size_t at) {
    static const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 24 || !std::equal(std::begin(signature), std::end(signature), png.begin())) return 0;
    return static_cast<int32_t>(png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]);
}

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A Windows icon file whose images are the PNG files themselves, as Windows
// reads them since Vista: a header, one 16-byte entry per image, the images.
int writeIco(const std::string& path, const std::vector<std::string>& pngs) {
    std::vector<std::vector<uint8_t>> images;
    for (const std::string& name : pngs) {
        std::ifstream in(name, std::ios::binary);
        std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int32_t width = pngSide(png, 16), height = pngSide(png, 20);
        if (width < 1 || width > 256 || height != width) {
            std::fprintf(stderr, "kestrune-mkicon: %s is not a square PNG of 1 to 256 pixels\n",
                         name.c_str());
            return 1;
        }
        images.push_back(std::move(png));
    }
    std::vector<uint8_t> out;
    put16(out, 0);  // reserved
    put16(out, 1);  // an icon, not a cursor
    put16(out, static_cast<uint32_t>(images.size()));
    uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
    for (const std::vector<uint8_t>& png : images) {
        int32_t side = pngSide(png, 16);
        out.push_back(static_cast<uint8_t>(side == 256 ? 0 : side));  // 0 stands for 256
        out.push_back(static_cast<uint8_t>(side == 256 ? 0 : side));
        out.push_back(0);  // no palette
        out.push_back(0);
        put16(out, 1);   // planes
        put16(out, 32);  // bits a pixel
        put32(out, static_cast<uint32_t>(png.size()));
        put32(out, offset);
        offset += static_cast<uint32_t>(png.size());
    }
    for (const std::vector<uint8_t>& png : images) out.insert(out.end(), png.begin(), png.end());
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "kestrune-mkicon: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string first = argc > 1 ? argv[1] : "";
    if (first == "--help") {
        std::puts(
            "usage: kestrune-mkicon SIZE PATH\n"
            "       kestrune-mkicon --ico PATH PNG...\n"
            "Draws the game's icon, SIZE x SIZE pixels (16 to 1024), as a PNG file, or packs\n"
            "drawn icons of up to 256 pixels into one Windows icon file.");
        return 0;
    }
    if (first == "--ico") {
        if (argc < 4) {
            std::fputs("usage: kestrune-mkicon --ico PATH PNG...\n", stderr);
            return 2;
        }
        return writeIco(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    }
    if (first == "--version") {
        std::printf("kestrune-mkicon %s\n", KESTRUNE_VERSION);
        return 0;
    }
    int32_t size = 0;
    std::string sizeText = argc == 3 ? argv[1] : "";
    auto [end, error] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
    if (argc != 3 || error != std::errc() || end != sizeText.data() + sizeText.size() || size < 16 ||
        size > 1024) {
        std::fputs("usage: kestrune-mkicon SIZE PATH (SIZE 16 to 1024)\n", stderr);
        return 2;
    }
    if (!writePng(drawIcon(size), argv[2])) {
        std::fprintf(stderr, "kestrune-mkicon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
