// The five fixed-threshold filters on gray images, each with maximum value 255.
#include <opencv2/imgproc.hpp>

#include "images/image_handles.h"
#include "module/guarded_call.h"
#include "module/script_functions.h"

namespace orvekcv {

namespace {

// Slots: source, threshold, destination. Only a single-channel source is
// thresholded; anything else, like a destination of another size or format,
// leaves the destination as it was.
int32_t threshold_call(const int32_t* params, cv::ThresholdTypes type) {
    return guarded_call(kNoResult, [&] {
        auto source = find_image(params[0]);
        auto destination = find_image(params[2]);
        if (source == nullptr || destination == nullptr) return;
        if (source->channels() != 1 || !same_size_and_type(*source, *destination)) return;
        cv::threshold(*source, *destination, static_cast<double>(params[1]), 255.0, type);
    });
}

}  // namespace

ORVEKCV_SCRIPT_FUNCTION(image_threshold_upper) { return threshold_call(params, cv::THRESH_BINARY); }

ORVEKCV_SCRIPT_FUNCTION(image_threshold_lower) { return threshold_call(params, cv::THRESH_BINARY_INV); }

ORVEKCV_SCRIPT_FUNCTION(image_threshold_trunc) { return threshold_call(params, cv::THRESH_TRUNC); }

ORVEKCV_SCRIPT_FUNCTION(image_threshold_to_zero_upper) { return threshold_call(params, cv::THRESH_TOZERO); }

ORVEKCV_SCRIPT_FUNCTION(image_threshold_to_zero_lower) { return threshold_call(params, cv::THRESH_TOZERO_INV); }

}  // namespace orvekcv
