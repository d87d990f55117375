// The band-limited converter's cost in the mixer. fillBuffer with 32
// positional channels of a 48 kHz stereo level sample: the sample is
// converted once, at its first play (outside the timed buffers), and every
// channel mixes its shared 44100 Hz frames. The same sample as the music,
// which streams through the filter on its own channel. And the first play
// itself, which converts one second of 48 kHz stereo. Channels that end are
// started again between timed buffers.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/buffer_timing.h"
#include "bench/stress_level.h"
#include "sound/converted_samples.h"
#include "sound/listener.h"
#include "sound/mixer.h"

namespace {

// Five seconds of 48 kHz stereo: under the longest sample converted once.
const std::vector<uint8_t>& wave48k() {
    static const std::vector<uint8_t> bytes = waveFile(48000 * 5, 48000, 2);
    return bytes;
}

const std::vector<uint8_t>& second48k() {
    static const std::vector<uint8_t> bytes = waveFile(48000, 48000, 2);
    return bytes;
}

SoundChannel* playOver(const std::vector<uint8_t>& bytes, vec3 at, int32_t flags) {
    return play(std::make_unique<Reader>(memoryReader(bytes.data(), static_cast<int32_t>(bytes.size()))), at,
                0.8f, flags);
}

void topUp(int32_t wanted, int32_t flags) {
    for (int32_t k = channelTable.count; k < wanted; ++k) {
        float a = static_cast<float>(k) * 0.7f, r = 500.0f + 110.0f * static_cast<float>(k);
        playOver(wave48k(), vec3{r * sinFloat(a), -256.0f, r * cosFloat(a)}, flags);
    }
}

void mixFiltered(benchmark::State& state, int32_t channels, int32_t flags) {
    freeChannels();
    convertedSamples().clear();
    listenerMatrix = identity();
    timeBuffers(state, [&] { topUp(channels, flags); });
    freeChannels();
}

void firstPlay(benchmark::State& state) {
    freeChannels();
    for (auto _ : state) {
        convertedSamples().clear();
        auto start = std::chrono::steady_clock::now();
        SoundChannel* channel = playOver(second48k(), vec3{}, 0);
        auto end = std::chrono::steady_clock::now();
        if (!channel || !dynamic_cast<ConvertedSampleDecoder*>(channel->decoder.get())) {
            state.SkipWithError("the sample was not converted");
            break;
        }
        freeChannels();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    convertedSamples().clear();
}

}  // namespace

void registerFilteredMixerBenchmark() {
    benchmark::RegisterBenchmark("fillBuffer/32 channels of a 48 kHz sample", mixFiltered, maxChannels,
                                 SoundPositional)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("fillBuffer/48 kHz music", mixFiltered, 1, SoundMusic)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("play/first play of 1 s of a 48 kHz sample", firstPlay)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}
