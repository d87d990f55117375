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

void removeChannel(int32_t index) {
    int32_t last = channelTable.count - 1;
    channelTable.slots[index].reset();
    if (index != last) channelTable.slots[index] = std::move(channelTable.slots[last]);
    channelTable.count = last;
}

// Up to one buffer of the channel's frames into out; the rest of out is
// silenced. A channel that yields nothing at the start of a buffer has ended.
int32_t decodeChannel(SoundChannel& channel, StereoFrame* out, int32_t wanted = framesPerBuffer) {
    int32_t written = 0;
    do {
        int32_t got = channel.decoder->decode(out + written, wanted - written);
        if (got <= 0) {
            if (written == 0) channel.alive = false;
            break;
        }
        written += std::min(got, wanted - written);
    } while (written < wanted);
    std::fill(out + written, out + framesPerBuffer, StereoFrame{});
    channel.framesPlayed += written;
    return written;
}

// The mixing loops run over the whole buffer, silence included: a fixed
// count with no early exit is what lets the compiler vectorise them.
void addFrames(const StereoFrame* __restrict in, int32_t* __restrict sums) {
    for (int32_t i = 0; i < framesPerBuffer; ++i) {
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

void addScaledFrames(const StereoFrame* __restrict in, int32_t* __restrict sums, float left, float right) {
    for (int32_t i = 0; i < framesPerBuffer; ++i) {
        sums[2 * i] += scaled(in[i].left, left);
        sums[2 * i + 1] += scaled(in[i].right, right);
    }
}

void clampFrames(const int32_t* __restrict sums, StereoFrame* __restrict out) {
    for (int32_t i = 0; i < framesPerBuffer; ++i) {
        out[i].left = static_cast<int16_t>(std::clamp(sums[2 * i], -32768, 32767));
        out[i].right = static_cast<int16_t>(std::clamp(sums[2 * i + 1], -32768, 32767));
    }
}

void mixChannel(SoundChannel& channel) {
    if (!channel.alive || decodeChannel(channel, scratch.data()) == 0) return;
    SpatialGains g = spatialGains(channel);
    float left = g.left * channel.volume;
    float right = g.right * channel.volume;
    // Gains of 1 or more on both sides pass the samples through unchanged.
    if (left < 1.0f || right < 1.0f)
        addScaledFrames(scratch.data(), accumulators.data(), left, right);
    else
        addFrames(scratch.data(), accumulators.data());
}

}  // namespace

std::unique_ptr<SoundChannel> makeChannel(std::unique_ptr<Reader> source, const vec3& position, float volume,
                                          int32_t flags, std::string* problem) {
    auto channel = std::make_unique<SoundChannel>();
    channel->position = position;
    channel->volume = volume;
    channel->flags = flags;
    channel->decoder = openDecoder(source, problem);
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

void pauseMixer(bool pause) { paused = pause; }

bool mixerPaused() { return paused; }

void fillBuffer(StereoFrame* out) {
    if (paused) {
        std::fill(out, out + framesPerBuffer, StereoFrame{});
        return;
    }
    accumulators.fill(0);
    for (int32_t c = 0; c < channelTable.count; ++c) mixChannel(*channelTable.slots[c]);
    clampFrames(accumulators.data(), out);
    for (int32_t c = 0; c < channelTable.count;) {
        if (channelTable.slots[c]->alive) {
            ++c;
        } else {
            removeChannel(c);  // the moved-in last entry is examined next
        }
    }
}

void freeChannels() {
    for (int32_t c = 0; c < channelTable.count; ++c) channelTable.slots[c].reset();
    channelTable.count = 0;
}
