// Sound channels and the mixer: play starts a sound, fillBuffer mixes every
// channel into one output buffer.
#pragma once
#include <cstdint>
#include <memory>

#include "core/math.h"
#include "core/reader.h"

struct SoundChannel;

constexpr int32_t SoundPositional = 0x2;  // attenuate with distance, pan against the listener

// Starts a sound from source at position. The channel owns the source from
// here on; when no channel is free the source is released. Call with
// audioLock held. Null when nothing was started.
SoundChannel* play(std::unique_ptr<Reader> source, const vec3& position, float volume, int32_t flags);
