// fillBuffer with 32 positional channels of 48 kHz stereo WAVE: every one
// goes through the band-limited converter, the mixer's dearest case.
// Channels that end are started again between timed buffers.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/alloc_count.h"
#include "bench/stress_level.h"
#include "sound/listener.h"
#include "sound/mixer.h"

namespace {

// Ten seconds of 48 kHz stereo.
const std::vector<uint8_t>& wave48k() {
    static const std::vector<uint8_t> bytes = waveFile(48000 * 10, 48000, 2);
    return bytes;
}

void topUpFiltered(int32_t wanted) {
    for (int32_t k = channelTable.count; k < wanted; ++k) {
        float a = static_cast<float>(k) * 0.7f, r = 500.0f + 110.0f * static_cast<float>(k);
        vec3 at{r * sinFloat(a), -256.0f, r * cosFloat(a)};
        const auto& bytes = wave48k();
        play(std::make_unique<Reader>(memoryReader(bytes.data(), static_cast<int32_t>(bytes.size()))), at,
             0.8f, SoundPositional);
    }
}

void mixFiltered(benchmark::State& state) {
    freeChannels();
    listenerMatrix = identity();
    StereoFrame out[framesPerBuffer];
    uint64_t allocations = 0, buffers = 0;
    for (auto _ : state) {
        topUpFiltered(maxChannels);
        uint64_t before = allocationCount();
        auto start = std::chrono::steady_clock::now();
        fillBuffer(out);
        auto end = std::chrono::steady_clock::now();
        allocations += allocationCount() - before;
        ++buffers;
        benchmark::DoNotOptimize(out);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["allocs/buffer"] = buffers ? static_cast<double>(allocations) / buffers : 0.0;
    freeChannels();
}

}  // namespace

void registerFilteredMixerBenchmark() {
    benchmark::RegisterBenchmark("fillBuffer/32 filtered 48 kHz channels", mixFiltered)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}
