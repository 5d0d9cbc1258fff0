#include "images/image_handles.h"

#include <limits>
#include <utility>

#include "handles/handle_registry.h"

namespace orvekcv {

std::shared_ptr<cv::Mat> find_image(int32_t handle) {
    return handle_registry().find_as<cv::Mat>(HandleKind::Image, handle);
}

std::shared_ptr<cv::Mat> make_image(int32_t width, int32_t height, int channels) {
    if (width <= 0 || height <= 0) return nullptr;
    // Scripts and graphs address samples with 32-bit offsets; a larger image
    // could not be reached whole, and asking the allocator for it only risks
    // taking the process down.
    const int64_t pixels = int64_t{width} * int64_t{height};  // fits: both are below 2^31
    if (pixels > std::numeric_limits<int32_t>::max() / channels) return nullptr;
    return std::make_shared<cv::Mat>(height, width, CV_8UC(channels));
}

int32_t new_image(int32_t width, int32_t height, int channels) {
    auto image = make_image(width, height, channels);
    return image != nullptr ? handle_registry().add(HandleKind::Image, std::move(image)) : 0;
}

int32_t register_image(cv::Mat image) {
    if (image.empty()) return 0;
    return handle_registry().add(HandleKind::Image, std::make_shared<cv::Mat>(std::move(image)));
}

}  // namespace orvekcv
