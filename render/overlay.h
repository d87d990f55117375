// The overlay: text and filled boxes drawn over the scene, in window pixels
// (x to the right, y downward from the top left corner), for the pause menu,
// the game's one-line notes and whatever else the game shows on top (health,
// keys, the end of a level). An Overlay is a list of coloured quads built on
// the CPU; OverlayRenderer draws a list in one call after the scene, with a
// program, a font texture and a buffer of its own, so it touches nothing the
// scene drawing keeps.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math.h"
#include "render/shader_language.h"

struct OverlayRect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct OverlayQuad {
    OverlayRect place;
    vec2 texFrom, texTo;  // in the font texture; a box samples its white texel
    vec4 color;
};

class Overlay {
public:
    void box(const OverlayRect& place, vec4 color);
    // One line of text with its top left corner at (x, y), each font pixel
    // scale x scale window pixels.
    void text(float x, float y, int32_t scale, vec4 color, const std::string& line);
    // The text's line centred in place.
    void centredText(const OverlayRect& place, int32_t scale, vec4 color, const std::string& line);

    static float textWidth(const std::string& line, int32_t scale);
    static float lineHeight(int32_t scale);
    // A panel of this size centred in a window of this size.
    static OverlayRect centredPanel(float width, float height, int32_t windowWidth, int32_t windowHeight);
    // The font scale that suits a window: one for each whole 640 x 360 it
    // holds (2 at 1280 x 720), at least 1 and at most 4.
    static int32_t scaleFor(int32_t windowWidth, int32_t windowHeight);

    const std::vector<OverlayQuad>& quads() const { return list; }
    bool empty() const { return list.empty(); }
    void clear() { list.clear(); }

private:
    std::vector<OverlayQuad> list;
};

// The GL side: built once the GL entry points are loaded, on the context it
// draws into.
class OverlayRenderer {
public:
    // Null with why when the program does not build.
    static std::unique_ptr<OverlayRenderer> build(ShaderLanguage language, std::string& why);
    ~OverlayRenderer();
    OverlayRenderer(const OverlayRenderer&) = delete;
    OverlayRenderer& operator=(const OverlayRenderer&) = delete;

    // Draws the list over what is in the back buffer, blended, without depth.
    void draw(const Overlay& overlay, int32_t windowWidth, int32_t windowHeight);

private:
    OverlayRenderer() = default;
    uint32_t program = 0, texture = 0, buffer = 0;
    int32_t screenLocation = -1;
};
