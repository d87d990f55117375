#include "sound/mixer.h"

SoundChannel* play(std::unique_ptr<Reader> source, const vec3&, float, int32_t) {
    if (source) closeReader(*source);
    return nullptr;
}
