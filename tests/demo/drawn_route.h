// A script played on the demo level with every turn drawn, as kestrune-run
// plays it, but in the test's own process: the pictures are read straight
// from the GL, so none is written to or read from a PNG file (encoding them
// took most of the time of the runs through kestrune-run).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "render/screenshot.h"

// The size of every picture drawn here, that of the reference pictures.
constexpr int32_t RoutePictureWidth = 640, RoutePictureHeight = 360;

// The renderer and version strings of the GL the pictures are drawn with, or
// "no GL: <why>".
std::string demoGlIdentity();

// Plays the input script for `turns` turns on the build's demo level and
// hands the picture of every `every`-th turn to `seen` with its turn, and at
// every `referenceEvery`-th turn (a multiple of `every`; 0 for none) also the
// same moment drawn as the reference pictures were (room faces lit, rooms not
// kept to their portals' openings: setReferenceDrawing), else null; false
// with the reason when it could not be played.
bool drawDemoRoute(
    const std::string& script, int32_t turns, int32_t every, int32_t referenceEvery,
    const std::function<void(int32_t turn, const Picture& picture, const Picture* reference)>& seen,
    std::string& why);
