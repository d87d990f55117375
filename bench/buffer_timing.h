// Times fillBuffer, one 2304-frame buffer an iteration, with the channels
// topped up before each (not timed), and counts the allocations a buffer
// makes (allocs/buffer); the mixer benchmarks share it.
#pragma once
#include <benchmark/benchmark.h>

#include <functional>

void timeBuffers(benchmark::State& state, const std::function<void()>& topUp);
