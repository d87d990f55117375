// Byte routines; each returns the destination.
#pragma once
#include <cstddef>
#include <cstdint>

void* copyBytes(void* destination, const void* source, size_t n);
void* moveBytes(void* destination, const void* source, size_t n);  // overlap-safe
void* fillBytes(void* destination, int32_t value, size_t n);       // low byte of value
