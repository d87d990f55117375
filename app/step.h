// The main loop's step arithmetic: the elapsed time of one loop turn is cut
// into update steps of at most stepLimit, all consumed in that turn.
#pragma once
#include <cstdint>

#include "core/frame_state.h"

constexpr float stepLimit = 1.0f / 30.0f;             // 0.033333335
constexpr float RemainderThreshold = 1.1920929e-07f;  // 2^-23 s
constexpr float SlowMotionScale = 8.0f;               // while R is held

// Runs the steps of elapsedMs milliseconds (at most one second) by the
// single-precision arithmetic of the loop: steps of stepLimit, the last one
// taking what single precision leaves.
template <typename Step>
int32_t runStepsOfPart(uint32_t elapsedMs, float scale, float& worldTime, Step& step) {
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

// Runs the steps of one turn in which elapsedMs milliseconds passed: before
// each step frameStep = chunk / scale and worldTime += frameStep, then step()
// runs. Returns the number of steps.
//
// Whole seconds are counted in integers and each is cut like a turn of 1000
// ms, so a long turn (a clock jump after a suspend, a debugger) runs exactly
// thirty steps a second: a float holding days of seconds could no longer
// take a step off itself, and the loop would never end. A turn shorter than
// a second, every turn of normal play, is cut exactly as before.
template <typename Step>
int32_t runSteps(uint32_t elapsedMs, float scale, float& worldTime, Step&& step) {
    int32_t steps = 0;
    for (uint32_t second = elapsedMs / 1000; second > 0; --second)
        steps += runStepsOfPart(1000, scale, worldTime, step);
    return steps + runStepsOfPart(elapsedMs % 1000, scale, worldTime, step);
}
