// The level files the benchmarks measure: the demo level that the build
// makes, and stress levels written next to the benchmark binary.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "bench/stress_level.h"

// The room and item counts of the growth series.
inline const std::vector<int32_t> RoomSeries = {25, 50, 100, 200, 400, 800, 1600};
// The level whose start in a fresh process is held to a time.
constexpr int32_t ColdStartRooms = 1600;
inline const std::vector<int32_t> ItemSeries = {50, 200, 800, 3200};

// The demo level's path; empty when the build has not made it.
std::string demoLevelPath();

// Writes the stress level of this shape to a file of its own (once per run)
// and returns its path.
std::string stressLevelPath(const StressShape& shape);

// The whole file, or empty when it cannot be read.
std::vector<uint8_t> fileBytes(const std::string& path);
