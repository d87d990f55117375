// The game's services for a test that drives the loop itself: logic only
// (no GL, no joystick, no audio device) and a clock the test sets.
#pragma once
#include <cstdint>

#include "app/game.h"

inline uint32_t testClockNow = 0;

inline uint32_t readTestClock() { return testClockNow; }

inline GameServices testServices(uint32_t clockStart) {
    testClockNow = clockStart;
    GameServices services;
    services.milliseconds = readTestClock;
    return services;
}
