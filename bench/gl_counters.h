// What a picture costs the GL, counted rather than timed: draw calls and
// indices (through a wrapper round glDrawElements, the one call every range
// is drawn with), the fragments the fragment stage ran on and the fragments
// that passed the depth test (GL queries), and CPU time over every thread of
// the process (the software rasteriser's threads included).
#pragma once
#include <cstdint>
#include <functional>
#include <map>

class OffscreenGL;

struct PictureCounts {
    uint64_t draws = 0;
    uint64_t indices = 0;
    uint64_t shaded = 0;  // fragment shader invocations; 0 where the GL cannot count them
    uint64_t passed = 0;  // samples that passed the depth test
};

// The 1280 x 720 offscreen context every drawing benchmark shares, current
// once made; null when there is none.
OffscreenGL* benchGL();
constexpr int32_t BenchWidth = 1280, BenchHeight = 720;

// Draw calls and indices since the program started.
uint64_t drawCallsSoFar();
uint64_t indicesSoFar();

// Runs draw with both fragment queries around it and waits for their
// results; the draws and indices it made as well.
PictureCounts countPicture(const std::function<void()>& draw);

// The same counts for each GL program the draws were made with (the
// program's GL name as the key): which program's fragments a picture pays
// for. Each draw gets queries of its own and waits for them, so the picture
// is much slower counted this way than the same picture counted whole.
std::map<uint32_t, PictureCounts> countPictureByProgram(const std::function<void()>& draw);

// Whether the GL counts fragment shader invocations (pipeline statistics).
bool canCountShadedFragments();

// CPU seconds of the whole process so far.
double processCpuSeconds();
