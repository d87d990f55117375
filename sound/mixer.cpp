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

int16_t clampSample(int32_t v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// Single precision, truncated toward zero; a gain above 1 (a volume over 1
// next to a panned-away side) saturates instead of wrapping.
int16_t scaleSample(int16_t s, float gain) {
    float v = static_cast<float>(s) * gain;
    return static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
}

void removeChannel(int32_t index) {
    int32_t last = channelTable.count - 1;
    channelTable.slots[index].reset();
    if (index != last) channelTable.slots[index] = std::move(channelTable.slots[last]);
    channelTable.count = last;
}

}  // namespace

SoundChannel* play(std::unique_ptr<Reader> source, const vec3& position, float volume, int32_t flags) {
    if (!source) return nullptr;
    if (channelTable.count >= maxChannels) {
        releaseSource(source);
        return nullptr;
    }
    auto channel = std::make_unique<SoundChannel>();
    channel->position = position;
    channel->volume = volume;
    channel->flags = flags;
    channel->decoder = openDecoder(source);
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

bool renderChannel(SoundChannel& channel, StereoFrame* out) {
    if (!channel.alive) return false;
    int32_t written = 0;
    do {
        int32_t got = channel.decoder->decode(out + written, framesPerBuffer - written);
        if (got <= 0) {
            if (written == 0) channel.alive = false;
            break;
        }
        written += std::min(got, framesPerBuffer - written);
    } while (written < framesPerBuffer);
    SpatialGains g = spatialGains(channel);
    float left = g.left * channel.volume;
    float right = g.right * channel.volume;
    if (left < 1.0f || right < 1.0f) {
        for (int32_t i = 0; i < written; ++i) {
            out[i].left = scaleSample(out[i].left, left);
            out[i].right = scaleSample(out[i].right, right);
        }
    }
    return true;
}

void pauseMixer(bool pause) { paused = pause; }

bool mixerPaused() { return paused; }

void fillBuffer(StereoFrame* out) {
    if (paused) {
        std::fill(out, out + framesPerBuffer, StereoFrame{});
        return;
    }
    accumulators.fill(0);
    for (int32_t c = 0; c < channelTable.count; ++c) {
        scratch.fill(StereoFrame{});
        renderChannel(*channelTable.slots[c], scratch.data());
        for (int32_t i = 0; i < framesPerBuffer; ++i) {
            accumulators[i * 2] += scratch[i].left;
            accumulators[i * 2 + 1] += scratch[i].right;
        }
    }
    for (int32_t i = 0; i < framesPerBuffer; ++i) {
        out[i].left = clampSample(accumulators[i * 2]);
        out[i].right = clampSample(accumulators[i * 2 + 1]);
    }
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
