// The least a per-pixel call into another shared library can cost: functions
// that store or load one pixel and do nothing else. They live in a shared
// library of their own, so that no call is inlined into the loop that makes it.
#pragma once

#include <cstdint>

#define PIXEL_FLOOR_API __attribute__((visibility("default")))

extern "C" {

PIXEL_FLOOR_API void pixel_floor_store(uint32_t* pixel, uint32_t value);
PIXEL_FLOOR_API uint32_t pixel_floor_load(const uint32_t* pixel);

}  // extern "C"
