#include "sound/mixer.h"

#include <algorithm>
#include <atomic>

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

// Gains that changed since the last mix move there frame by frame, so a
// moving source or a volume change does not step (zipper noise, clicks).
void addRampedFrames(const StereoFrame* __restrict in, int32_t* __restrict sums, int32_t count, float fromLeft,
                     float fromRight, float toLeft, float toRight) {
    float stepLeft = (toLeft - fromLeft) / static_cast<float>(count);
    float stepRight = (toRight - fromRight) / static_cast<float>(count);
    for (int32_t i = 0; i < count; ++i) {
        float k = static_cast<float>(i + 1);
        sums[2 * i] += scaled(in[i].left, fromLeft + stepLeft * k);
        sums[2 * i + 1] += scaled(in[i].right, fromRight + stepRight * k);
    }
}

void clampFrames(const int32_t* __restrict sums, StereoFrame* __restrict out, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        out[i].left = static_cast<int16_t>(std::clamp(sums[2 * i], -32768, 32767));
        out[i].right = static_cast<int16_t>(std::clamp(sums[2 * i + 1], -32768, 32767));
    }
}

void mixChannel(SoundChannel& channel, int32_t count) {
    if (!channel.alive || decodeChannel(channel, scratch.data(), count) == 0) return;
    SpatialGains g = spatialGains(channel);
    float setting = channel.flags & SoundMusic ? musicLevel.load() : effectsLevel.load();
    float left = g.left * channel.volume * setting;
    float right = g.right * channel.volume * setting;
    bool moved = channel.heardLeft >= 0.0f && (channel.heardLeft != left || channel.heardRight != right);
    if (moved) {
        addRampedFrames(scratch.data(), accumulators.data(), count, channel.heardLeft, channel.heardRight, left,
                        right);
    } else if (left < 1.0f || right < 1.0f) {
        addScaledFrames(scratch.data(), accumulators.data(), count, left, right);
    } else {
        // Gains of 1 or more on both sides pass the samples through unchanged.
        addFrames(scratch.data(), accumulators.data(), count);
    }
    channel.heardLeft = left;
    channel.heardRight = right;
}

float settingFrom(float volume) { return std::clamp(volume, 0.0f, 1.0f); }

}  // namespace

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
    auto channel = std::make_unique<SoundChannel>();
    channel->position = position;
    channel->volume = volume;
    channel->flags = flags;
    channel->decoder = openDecoder(source, problem, flags & SoundMusic ? SoundKindMusic : SoundKindSample);
    channel->alive = channel->decoder != nullptr;
    releaseSource(source);  // still ours only when no decoder took it
    SoundChannel* result = channel.get();
    channelTable.slots[channelTable.count++] = std::move(channel);
    return result;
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

void pauseMixer(bool pause) { paused = pause; }

void setMusicVolume(float volume) { musicLevel = settingFrom(volume); }
void setEffectsVolume(float volume) { effectsLevel = settingFrom(volume); }
float musicVolume() { return musicLevel; }
float effectsVolume() { return effectsLevel; }

bool mixerPaused() { return paused; }

void mixFrames(StereoFrame* out, int32_t count) {
    count = std::clamp(count, 0, framesPerBuffer);
    if (paused) {
        std::fill(out, out + count, StereoFrame{});
        return;
    }
    std::fill_n(accumulators.begin(), count * 2, 0);
    for (int32_t c = 0; c < channelTable.count; ++c) mixChannel(*channelTable.slots[c], count);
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
