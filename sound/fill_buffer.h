// What an output device needs of the mixer: whole buffers of mixed frames.
#pragma once
#include <cstdint>

#include "sound/decoder.h"

constexpr int32_t framesPerBuffer = 2304;  // about 52 ms at 44100 Hz

// Mixes every channel into out (framesPerBuffer frames, always all written),
// then destroys the channels that have ended. Call with audioLock held.
// When the mixer is paused every sound fades out (mixer.h, FadeFrames), then
// it writes silence and no channel moves on; at the resume each fades in.
void fillBuffer(StereoFrame* out);
// The same for count frames (1 to framesPerBuffer), for a device that is fed
// in smaller pieces to keep less sound queued.
void mixFrames(StereoFrame* out, int32_t count);

// Holds every sound where it is (the game's pause) or lets it go on.
void pauseMixer(bool paused);
bool mixerPaused();
