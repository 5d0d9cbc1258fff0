// Single pixels for scripts, in the packing the graphs use: red * 65536 +
// green * 256 + blue for a colour image, the sample itself for a gray one.
#include "graphs/pixel_packing.h"
#include "images/image_handles.h"
#include "module/guarded_call.h"
#include "module/script_functions.h"

namespace orvekcv {

namespace {

bool inside(const cv::Mat& image, int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < image.cols && y < image.rows;
}

}  // namespace

// Slots: image, x, y. -1 outside the image or for a handle that names no image.
ORVEKCV_SCRIPT_FUNCTION(image_get_pixel) {
    return guarded_call(kGetterFailure, [&]() -> int32_t {
        auto image = find_image(params[0]);
        const int32_t x = params[1];
        const int32_t y = params[2];
        if (image == nullptr || !inside(*image, x, y)) return kGetterFailure;
        if (image->type() == CV_8UC3) {
            const cv::Vec3b& pixel = image->at<cv::Vec3b>(y, x);
            return static_cast<int32_t>(pack_bgr(pixel[0], pixel[1], pixel[2]));
        }
        if (image->type() == CV_8UC1) return image->at<uint8_t>(y, x);
        return kGetterFailure;
    });
}

// Slots: image, x, y, value. Bits above the packing are ignored; a gray image
// takes the low byte. Outside the image nothing is written.
ORVEKCV_SCRIPT_FUNCTION(image_set_pixel) {
    return guarded_call(kNoResult, [&] {
        auto image = find_image(params[0]);
        const int32_t x = params[1];
        const int32_t y = params[2];
        const auto value = static_cast<uint32_t>(params[3]);
        if (image == nullptr || !inside(*image, x, y)) return;
        if (image->type() == CV_8UC3) {
            image->at<cv::Vec3b>(y, x) = cv::Vec3b(blue_of(value), green_of(value), red_of(value));
        } else if (image->type() == CV_8UC1) {
            image->at<uint8_t>(y, x) = blue_of(value);
        }
    });
}

}  // namespace orvekcv
