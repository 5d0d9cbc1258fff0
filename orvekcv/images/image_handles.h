// Images are OpenCV matrices with 8-bit samples and 1 (gray) or 3 channels
// (blue, green, red), each owned by the handle registry until destroyed.
#pragma once

#include <cstdint>
#include <memory>

#include <opencv2/core.hpp>

#include "values/records.h"

namespace orvekcv {

// Null for a handle that names no live image.
std::shared_ptr<cv::Mat> find_image(int32_t handle);

// A new image, or null when none could be made: a width or height of 0 or
// less, or more samples than an int32 byte offset reaches, makes none.
std::shared_ptr<cv::Mat> make_image(int32_t width, int32_t height, int channels);

// The handle of a new image as make_image makes it, or 0.
int32_t new_image(int32_t width, int32_t height, int channels);

// Registers an image made elsewhere (a loaded file); 0 on failure.
int32_t register_image(cv::Mat image);

// The images a filter or copy writes to keep their size and format: OpenCV
// would otherwise reallocate the destination to fit, and the script's image
// would silently change shape.
inline bool same_size_and_type(const cv::Mat& a, const cv::Mat& b) {
    return a.size() == b.size() && a.type() == b.type();
}

// Whether the rectangle has a positive size and lies wholly in the image,
// worked out in 64 bits so that a far corner cannot overflow.
inline bool rect_inside(const RectRecord& rect, const cv::Mat& image) {
    return rect.x >= 0 && rect.y >= 0 && rect.width > 0 && rect.height > 0 &&
           int64_t{rect.x} + rect.width <= image.cols && int64_t{rect.y} + rect.height <= image.rows;
}

}  // namespace orvekcv
