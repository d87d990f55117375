#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/step.h"
#include "entity/world.h"
#include "tests/small_level.h"
#include "tests/test_clock.h"

namespace {

// Records frameStep inside the callback, once per step. Time starts at 0, so worldTime receives
// the sum of the scaled steps.
std::vector<float> stepsOf(uint32_t ms, float scale, float* worldTime = nullptr) {
    std::vector<float> steps;
    float time = 0.0f;
    runSteps(ms, scale, time, [&] { steps.push_back(frameStep); });
    if (worldTime) *worldTime = time;
    return steps;
}

TEST(Steps, CutElapsedTimeIntoStepsOfAtMostAThirtieth) {
    struct Case {
        uint32_t ms;
        std::vector<float> want;
    } cases[] = {
        {1, {0.001f}},
        {33, {0.033f}},
        {100, {0.033333335f, 0.033333335f, 0.033333328f}},
    };
    for (const auto& c : cases) EXPECT_EQ(stepsOf(c.ms, 1.0f), c.want) << c.ms;

    // One millisecond over the limit gives a second, very short step: 0.034 - 0.033333 = 0.00067.
    // The remainder is neither merged nor carried over.
    std::vector<float> two = stepsOf(34, 1.0f);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0], 0.033333335f);
    EXPECT_NEAR(two[1], 0.00066667f, 1e-7f);

    std::vector<float> second = stepsOf(1000, 1.0f);
    ASSERT_EQ(second.size(), 30u);  // all before the next picture
    for (size_t i = 0; i + 1 < second.size(); ++i) EXPECT_EQ(second[i], stepLimit);
    EXPECT_NEAR(second.back(), stepLimit, 1e-6f);  // the last takes the single-precision remainder
}

// The time is cut first and scaled afterwards: 100 ms still gives three steps, each an eighth as
// long, 0.0125 s in total. Scaling first would leave 12.5 ms, a single step.
TEST(Steps, SlowMotionKeepsTheCountAndShortensEachStep) {
    float worldTime = 0.0f;
    std::vector<float> steps = stepsOf(100, SlowMotionScale, &worldTime);
    EXPECT_EQ(steps, (std::vector<float>{0.0041666669f, 0.0041666669f, 0.004166666f}));
    EXPECT_EQ(worldTime, 0.012499999f);
}

// A clock jump (a suspended laptop, a debugger) makes one turn days long. A
// float holding that many seconds can no longer take a step off itself, so
// the turn used to run for ever (from 2^20 s) or with steps of the wrong
// length; now every second is thirty steps, and the part of a second left
// over is cut as a turn of its own length would be.
TEST(Steps, ALongTurnRunsThirtyStepsForEverySecondUpToTheLongestTurn) {
    struct Case {
        uint32_t ms;
        int64_t steps;
    } cases[] = {
        {1100000000u, 33000000},       // 12.7 days: hung before
        {0xFFFFFFFFu, 128849010 + 9},  // the clock's whole range: 4294967 s and 295 ms
        {2034, 62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        int64_t steps = 0;
        double total = 0;
        float longest = 0, worldTime = 0;
        int32_t counted = runSteps(c.ms, 1.0f, worldTime, [&] {
            ++steps;
            total += frameStep;
            longest = std::max(longest, frameStep);
        });
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(counted, c.steps);
        EXPECT_EQ(longest, stepLimit);
        EXPECT_NEAR(total, c.ms * 0.001, c.ms * 0.001 * 1e-6);
    }
    // A long turn is its whole seconds, each cut as 1000 ms are, then the rest.
    std::vector<float> second = stepsOf(1000, 1.0f), rest = stepsOf(34, 1.0f), want;
    for (const auto* part : {&second, &second, &rest}) want.insert(want.end(), part->begin(), part->end());
    EXPECT_EQ(stepsOf(2034, 1.0f), want);
}

TEST(Steps, NoElapsedTimeRunsNothingAndKeepsFrameStep) {
    // A value above the step limit, so no step could have written it.
    frameStep = 0.25f;
    EXPECT_TRUE(stepsOf(0, 1.0f).empty());
    EXPECT_EQ(frameStep, 0.25f);
}

// The millisecond clock is 32 bits counted from boot (as on Windows): a game
// started just before it wraps must go on running turns across the wrap.
TEST(LoopTurns, TheClockWrappingIsAnOrdinaryTick) {
    ASSERT_TRUE(writeSmallLevel("wrap.phd"));
    const uint32_t start = 0xFFFFFFFFu - 40;
    GameOptions options;
    options.levelPath = "wrap.phd";
    options.musicPath = "";
    std::string message;
    ASSERT_TRUE(startGame(testServices(start), options, message)) << message;
    struct Turn {
        uint32_t now;
        bool runs;
        float worldTime;
    } turns[] = {
        {start + 33, true, 0.033f},   // 7 ms before the wrap
        {start + 33, false, 0.033f},  // the clock has not moved
        {25, true, 0.066f},           // 33 ms later, across the wrap
        {58, true, 0.099f},
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.now);
        testClockNow = t.now;
        EXPECT_EQ(runGameTurn(), t.runs);
        EXPECT_NEAR(gameWorld()->worldTime, t.worldTime, 1e-6f);
    }
    stopGame();
}

}  // namespace
