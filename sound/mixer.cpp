#include "sound/mixer.h"

#include <algorithm>
#include <atomic>

#include "sound/converted_samples.h"
#include "sound/listener.h"

ChannelTable channelTable;

namespace {

// Working memory of fillBuffer, kept for the program's life so that the audio
// thread never allocates.
std::array<int32_t, framesPerBuffer * 2> accumulators;
std::array<StereoFrame, framesPerBuffer> scratch;

// Set from the main thread, read by the refill on the audio thread.
std::atomic<bool> paused{false};
std::atomic<float> musicLevel{1.0f}, effectsLevel{1.0f};
bool pauseHeard = false;  // the pause as the last mix heard it (audio thread)

void removeChannel(int32_t index) {
    int32_t last = channelTable.count - 1;
    channelTable.slots[index].reset();
    if (index != last) channelTable.slots[index] = std::move(channelTable.slots[last]);
    channelTable.count = last;
}

// Up to count of the channel's frames into out; the rest of out is
// silenced. A channel that yields nothing at the start of a mix has ended.
int32_t decodeChannel(SoundChannel& channel, StereoFrame* out, int32_t count) {
    int32_t written = 0;
    do {
        int32_t got = channel.decoder->decode(out + written, count - written);
        if (got <= 0) {
            if (written == 0) channel.alive = false;
            break;
        }
        written += std::min(got, count - written);
    } while (written < count);
    std::fill(out + written, out + count, StereoFrame{});
    channel.framesPlayed += written;
    return written;
}

// The mixing loops run over the whole mix, silence included: a fixed count
// with no early exit is what lets the compiler vectorise them.
void addFrames(const StereoFrame* __restrict in, int32_t* __restrict sums, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        sums[2 * i] += in[i].left;
        sums[2 * i + 1] += in[i].right;
    }
}

// Each sample times its gain in single precision, truncated toward zero and
// saturated to 16 bits, so a volume over 1 on the side panned towards cannot
// wrap.
int32_t scaled(int16_t s, float gain) {
    return static_cast<int32_t>(std::min(std::max(static_cast<float>(s) * gain, -32768.0f), 32767.0f));
}

void addScaledFrames(const StereoFrame* __restrict in, int32_t* __restrict sums, int32_t count, float left,
                     float right) {
    for (int32_t i = 0; i < count; ++i) {
        sums[2 * i] += scaled(in[i].left, left);
        sums[2 * i + 1] += scaled(in[i].right, right);
    }
}

struct Gains {
    float left = 0.0f, right = 0.0f;
    bool operator==(const Gains& o) const { return left == o.left && right == o.right; }
};

// The first `ramp` frames of a move from one gain to another over `total`
// frames; frame k of the move (from 1) is at to + (from - to) x (total - k) /
// total, so the move's last frame is exactly at `to`. Gives the gains reached.
Gains addRampedFrames(const StereoFrame* __restrict in, int32_t* __restrict sums, int32_t ramp, int32_t total,
                      Gains from, Gains to) {
    float stepLeft = (from.left - to.left) / static_cast<float>(total);
    float stepRight = (from.right - to.right) / static_cast<float>(total);
    for (int32_t i = 0; i < ramp; ++i) {
        float k = static_cast<float>(total - i - 1);
        sums[2 * i] += scaled(in[i].left, to.left + stepLeft * k);
        sums[2 * i + 1] += scaled(in[i].right, to.right + stepRight * k);
    }
    float k = static_cast<float>(total - ramp);
    return {to.left + stepLeft * k, to.right + stepRight * k};
}

void clampFrames(const int32_t* __restrict sums, StereoFrame* __restrict out, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        out[i].left = static_cast<int16_t>(std::clamp(sums[2 * i], -32768, 32767));
        out[i].right = static_cast<int16_t>(std::clamp(sums[2 * i + 1], -32768, 32767));
    }
}

// The gains a playing channel is heard at once any change has been ramped.
Gains gainsAtRest(const SoundChannel& channel) {
    SpatialGains g = spatialGains(channel);
    float setting = channel.flags & SoundMusic ? musicLevel.load() : effectsLevel.load();
    return {g.left * channel.volume * setting, g.right * channel.volume * setting};
}

void addFramesAtRest(const StereoFrame* in, int32_t* sums, int32_t count, Gains g) {
    if (g.left < 1.0f || g.right < 1.0f) {
        addScaledFrames(in, sums, count, g.left, g.right);
    } else {
        // Gains of 1 or more on both sides pass the samples through unchanged.
        addFrames(in, sums, count);
    }
}

// A fade (a start, a resume, a stop, the pause) moves the gains over the
// frames it has left; any other change (a moving source, a volume setting)
// over the whole mix, so that neither steps (clicks, zipper noise). The
// frames after a ramp take the exact path of gains at rest.
void mixChannel(SoundChannel& channel, int32_t count, bool holding) {
    if (!channel.alive) return;
    bool fadingOut = holding || channel.stopping;
    Gains from{channel.heardLeft, channel.heardRight};
    if (fadingOut && (from == Gains{} || channel.fadeLeft == 0)) {
        // Faded out: a stopped sound ends, a paused one waits where it stands.
        if (channel.stopping) channel.alive = false;
        return;
    }
    // Fading out, only the fade is heard: the rest waits for the resume.
    int32_t frames = fadingOut ? std::min(channel.fadeLeft, count) : count;
    if (decodeChannel(channel, scratch.data(), frames) == 0) return;
    Gains to = fadingOut ? Gains{} : gainsAtRest(channel);
    int32_t total = channel.fadeLeft > 0 ? channel.fadeLeft : frames;
    int32_t ramp = channel.fadeLeft > 0 || !(from == to) ? std::min(total, frames) : 0;
    Gains reached = addRampedFrames(scratch.data(), accumulators.data(), ramp, total, from, to);
    addFramesAtRest(scratch.data() + ramp, accumulators.data() + 2 * ramp, frames - ramp, to);
    if (channel.fadeLeft > 0) channel.fadeLeft -= ramp;
    channel.heardLeft = ramp > 0 ? reached.left : to.left;
    channel.heardRight = ramp > 0 ? reached.right : to.right;
    if (channel.stopping && channel.fadeLeft == 0) channel.alive = false;
}

// Every channel fades again from where it is heard: out when the pause
// begins, in when it ends.
void restartFades() {
    for (int32_t c = 0; c < channelTable.count; ++c) channelTable.slots[c]->fadeLeft = FadeFrames;
}

float settingFrom(float volume) { return std::clamp(volume, 0.0f, 1.0f); }

}  // namespace

std::unique_ptr<SoundChannel> makeChannel(std::unique_ptr<Reader> source, const vec3& position, float volume,
                                          int32_t flags, std::string* problem) {
    auto channel = std::make_unique<SoundChannel>();
    channel->position = position;
    channel->volume = volume;
    channel->flags = flags;
    channel->decoder = flags & SoundMusic ? openDecoder(source, problem, SoundKindMusic)
                                          : openSharedSample(source, problem);
    channel->alive = channel->decoder != nullptr;
    releaseSource(source);  // still ours only when no decoder took it
    return channel;
}

SoundChannel* play(std::unique_ptr<Reader> source, const vec3& position, float volume, int32_t flags,
                   std::string* problem) {
    if (problem) problem->clear();
    if (!source) {
        if (problem) *problem = "there is no sound";
        return nullptr;
    }
    if (channelTable.count >= maxChannels) {
        if (problem) *problem = "all " + std::to_string(maxChannels) + " sound channels are in use";
        releaseSource(source);
        return nullptr;
    }
    auto channel = makeChannel(std::move(source), position, volume, flags, problem);
    SoundChannel* result = channel.get();
    channelTable.slots[channelTable.count++] = std::move(channel);
    return result;
}

void skipFrames(SoundChannel& channel, int64_t frames) {
    // Its own buffer: the mixer's may be in use on the audio thread.
    std::vector<StereoFrame> dropped(framesPerBuffer);
    while (channel.alive && channel.framesPlayed < frames) {
        int64_t left = frames - channel.framesPlayed;
        int32_t wanted = left < framesPerBuffer ? static_cast<int32_t>(left) : framesPerBuffer;
        if (decodeChannel(channel, dropped.data(), wanted) < wanted) break;
    }
}

void replaceChannels(std::vector<std::unique_ptr<SoundChannel>> channels) {
    freeChannels();
    for (auto& channel : channels) {
        if (channelTable.count >= maxChannels) break;
        channelTable.slots[channelTable.count++] = std::move(channel);
    }
}

SpatialGains spatialGains(const SoundChannel& channel) {
    if (!(channel.flags & SoundPositional)) return {};
    const mat4& l = listenerMatrix;
    vec3 delta = channel.position - vec3{l[12], l[13], l[14]};
    float gd = 1.0f - dot(delta, delta) / (hearingRange * hearingRange);
    if (gd < 0.0f) gd = 0.0f;
    float d = dot(normalize(delta), vec3{l[0], l[1], l[2]});
    float gl = std::min(1.0f - d, 1.0f);
    float gr = std::min(1.0f + d, 1.0f);
    return {gl * gd, gr * gd, gd};
}

void stopSound(SoundChannel& channel) {
    channel.stopping = true;
    channel.fadeLeft = FadeFrames;
}

void pauseMixer(bool pause) { paused = pause; }

void setMusicVolume(float volume) { musicLevel = settingFrom(volume); }
void setEffectsVolume(float volume) { effectsLevel = settingFrom(volume); }
float musicVolume() { return musicLevel; }
float effectsVolume() { return effectsLevel; }

bool mixerPaused() { return paused; }

void mixFrames(StereoFrame* out, int32_t count) {
    // A mix of nothing must not take every channel for one that has ended.
    if (count <= 0) return;
    count = std::min(count, framesPerBuffer);
    bool holding = paused;
    if (holding != pauseHeard) {
        pauseHeard = holding;
        restartFades();
    }
    std::fill_n(accumulators.begin(), count * 2, 0);
    for (int32_t c = 0; c < channelTable.count; ++c) mixChannel(*channelTable.slots[c], count, holding);
    clampFrames(accumulators.data(), out, count);
    for (int32_t c = 0; c < channelTable.count;) {
        if (channelTable.slots[c]->alive) {
            ++c;
        } else {
            removeChannel(c);  // the moved-in last entry is examined next
        }
    }
}

void fillBuffer(StereoFrame* out) { mixFrames(out, framesPerBuffer); }

void freeChannels() {
    for (int32_t c = 0; c < channelTable.count; ++c) channelTable.slots[c].reset();
    channelTable.count = 0;
}
