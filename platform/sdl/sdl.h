// SDL's headers for the engine's own files. SDL would include <math.h>,
// which in C++20 puts std::lerp into the global namespace beside the
// engine's own lerp of core/math.h; SDL needs nothing from it.
#pragma once
#include <SDL_config.h>
#undef HAVE_MATH_H
#include <SDL.h>
