/*
 * Stores or loads one pixel through an exported C call, nothing else.
 */
#include "pixel_floor.h"

extern "C" {

void pixel_floor_store(uint32_t* pixel, uint32_t value) { *pixel = value; }

uint32_t pixel_floor_load(const uint32_t* pixel) { return *pixel; }

}  // extern "C"
