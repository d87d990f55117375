/*
 * Times one fillBuffer call an iteration and hands the seconds over as manual time, so a benchmark
 * using it has to be registered with UseManualTime.
 */
#include "bench/buffer_timing.h"

#include <chrono>

#include "bench/alloc_count.h"
#include "sound/fill_buffer.h"

void timeBuffers(benchmark::State& state, const std::function<void()>& topUp) {
    StereoFrame out[framesPerBuffer];
    uint64_t allocations = 0, buffers = 0;
    for (auto _ : state) {
        topUp();
        // Read before the clock starts, so that reading it isn't timed.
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
}
