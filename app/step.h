// The main loop's step arithmetic: the elapsed time of one loop turn is cut
// into update steps of at most stepLimit, all consumed in that turn.
#pragma once
#include <cstdint>

#include "core/frame_state.h"

constexpr float stepLimit = 1.0f / 30.0f;             // 0.033333335
constexpr float RemainderThreshold = 1.1920929e-07f;  // 2^-23 s
constexpr float SlowMotionScale = 8.0f;               // while R is held

// Runs the steps of one turn in which elapsedMs milliseconds passed: before
// each step frameStep = chunk / scale and worldTime += frameStep, then step()
// runs. Returns the number of steps.
template <typename Step>
int32_t runSteps(uint32_t elapsedMs, float scale, float& worldTime, Step&& step) {
    float remaining = static_cast<float>(static_cast<double>(elapsedMs)) * 0.001f;
    int32_t steps = 0;
    while (remaining > RemainderThreshold) {
        float chunk = stepLimit <= remaining ? stepLimit : remaining;
        frameStep = chunk / scale;
        worldTime += frameStep;
        step();
        remaining -= frameStep * scale;
        ++steps;
    }
    return steps;
}
