// Sound channels and the mixer: play starts a sound, fillBuffer mixes every
// channel into one output buffer.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math.h"
#include "core/reader.h"
#include "sound/decoder.h"
#include "sound/fill_buffer.h"

constexpr int32_t SoundMusic = 0x1;       // the music: filtered at every rate, under the music volume
constexpr int32_t SoundPositional = 0x2;  // attenuate with distance, pan against the listener
constexpr int32_t maxChannels = 32;
constexpr float hearingRange = 5120.0f;  // a positional sound is silent from here on
// A start, a resume, a stop and the pause fade over 128 frames (2.9 ms): a
// full-scale sound then moves at most 1/128 of full scale a frame, which does
// not click, and 3 ms is too short to blunt the attack of a footstep or a shot.
constexpr int32_t FadeFrames = 128;

// What a channel plays, as whoever started it names it, so that a save can
// start the same sound again where it was.
enum SoundOrigin : int32_t {
    SoundFromElsewhere = 0,  // not known: a save leaves it out
    SoundFromLevelSample,    // the level's sample number `sample`
    SoundFromMusic,          // the game's music file
};

struct SoundChannel {
    std::unique_ptr<SoundDecoder> decoder;  // null when the source was not understood
    vec3 position;                          // fixed when the sound starts
    float volume = 1.0f;
    int32_t flags = 0;
    bool alive = false;  // still producing frames
    SoundOrigin origin = SoundFromElsewhere;
    int32_t sample = 0;
    int64_t framesPlayed = 0;  // frames the decoder has delivered to the mixer
    // The gains heard at the end of the last mix, from which the next one
    // ramps: silence before the first, so that a sound fades in.
    float heardLeft = 0.0f, heardRight = 0.0f;
    int32_t fadeLeft = FadeFrames;  // frames of a fade in or out still to come
    bool stopping = false;          // fading out, to end when the fade is over
};

// The live channels in slots 0 .. count - 1, in no meaningful order: removal
// moves the last entry into the freed slot.
struct ChannelTable {
    int32_t count = 0;
    std::array<std::unique_ptr<SoundChannel>, maxChannels> slots;
};
extern ChannelTable channelTable;

// Starts a sound from source at position. The channel owns the source from
// here on; when no channel is free the source is released. Call with
// audioLock held. Null when nothing was started. problem, when given, says
// why nothing will be heard, and is empty when the sound plays.
SoundChannel* play(std::unique_ptr<Reader> source, const vec3& position, float volume, int32_t flags,
                   std::string* problem = nullptr);

// A channel as play makes it, not yet in the table.
std::unique_ptr<SoundChannel> makeChannel(std::unique_ptr<Reader> source, const vec3& position, float volume,
                                          int32_t flags, std::string* problem = nullptr);
// Decodes the channel's first frames and drops them, in the mixer's own
// pieces, so that a sound started again goes on where it was.
void skipFrames(SoundChannel& channel, int64_t frames);
// Puts these channels (at most maxChannels) in the place of every channel in
// the table. Call with audioLock held.
void replaceChannels(std::vector<std::unique_ptr<SoundChannel>> channels);

struct SpatialGains {
    float left = 1.0f;
    float right = 1.0f;
    float distance = 1.0f;
};
// Distance attenuation and panning of a positional channel against
// listenerMatrix; (1, 1, 1) for one that is not positional.
SpatialGains spatialGains(const SoundChannel& channel);

// Ends a sound before its end: it fades out over the next FadeFrames frames
// and is then removed like one that has played out. Call with audioLock held.
void stopSound(SoundChannel& channel);

// The player's volume settings, 0 to 1 (1 at start): the music's, and every
// other sound's. A change is ramped over the next mix, like a moving source.
void setMusicVolume(float volume);
void setEffectsVolume(float volume);
float musicVolume();
float effectsVolume();

// Destroys every channel still in the table (at shutdown, once the audio
// device is closed, and between tests).
void freeChannels();
