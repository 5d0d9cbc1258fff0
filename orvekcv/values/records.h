// The plain value records that scripts hold by handle. Their layouts follow
// OpenCV's: a colour is a scalar in blue, green, red order, a rectangle is
// cv::Rect's x, y, width, height, so the tracker can copy detections in whole.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "handles/handle_registry.h"

namespace orvekcv {

struct ColorRecord {
    double blue = 0.0;  // also the gray value
    double green = 0.0;
    double red = 0.0;
    double fourth = 0.0;  // no function reads or writes it
};

struct RectRecord {
    int32_t x = -1;
    int32_t y = -1;
    int32_t width = -1;
    int32_t height = -1;
};

// All four values -1: what a search that found nothing leaves behind.
inline bool is_empty_rect(const RectRecord& rect) {
    return rect.x == -1 && rect.y == -1 && rect.width == -1 && rect.height == -1;
}

// origin + size / 2, the division truncated toward zero. Worked out in 64
// bits: a corner near the int32 limit plus half a size would overflow, so the
// centre is clamped to the int32 range instead.
inline int32_t rect_center(int32_t origin, int32_t size) {
    const int64_t value = int64_t{origin} + int64_t{size} / 2;
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

inline std::shared_ptr<ColorRecord> find_color(int32_t handle) {
    return handle_registry().find_as<ColorRecord>(HandleKind::Color, handle);
}

inline std::shared_ptr<RectRecord> find_rect(int32_t handle) {
    return handle_registry().find_as<RectRecord>(HandleKind::Rect, handle);
}

}  // namespace orvekcv
