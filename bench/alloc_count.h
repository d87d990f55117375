// Counts heap allocations made through operator new by the calling thread, so a
// benchmark can report how many a measured call makes.
#pragma once
#include <cstdint>

uint64_t allocationCount();
