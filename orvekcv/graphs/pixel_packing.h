// One 32-bit value per pixel, as the runtime's graphs hold them and as scripts
// read and write single pixels: blue in bits 0-7, green 8-15, red 16-23.
// Everything is done in uint32 so that no shift ever reaches a sign bit.
#pragma once

#include <cstdint>

namespace orvekcv {

// Graphs take every pixel written with 255 in bits 24-31.
inline constexpr uint32_t kOpaqueAlpha = 0xFF000000u;

inline constexpr uint32_t pack_bgr(uint8_t blue, uint8_t green, uint8_t red) {
    return (uint32_t{red} << 16) | (uint32_t{green} << 8) | uint32_t{blue};
}

// A gray sample stands for a pixel with all three components equal.
inline constexpr uint32_t pack_gray(uint8_t gray) { return pack_bgr(gray, gray, gray); }

inline constexpr uint8_t blue_of(uint32_t value) { return static_cast<uint8_t>(value & 0xFFu); }
inline constexpr uint8_t green_of(uint32_t value) { return static_cast<uint8_t>((value >> 8) & 0xFFu); }
inline constexpr uint8_t red_of(uint32_t value) { return static_cast<uint8_t>((value >> 16) & 0xFFu); }

// 0.299 R + 0.587 G + 0.114 B, rounded to the nearest integer, in exact
// integer arithmetic (the weights sum to 1000, so the result stays in 0..255).
inline constexpr uint8_t luminance_of(uint32_t value) {
    const uint32_t weighted = 299u * red_of(value) + 587u * green_of(value) + 114u * blue_of(value);
    return static_cast<uint8_t>((weighted + 500u) / 1000u);
}

}  // namespace orvekcv
