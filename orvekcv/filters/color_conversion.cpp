// Colour to gray, with OpenCV's blue-green-red weighting.
#include <opencv2/imgproc.hpp>

#include "images/image_handles.h"
#include "module/guarded_call.h"
#include "module/script_functions.h"

namespace orvekcv {

// Slots: source (3 channels), destination (1 channel, same size).
ORVEKCV_SCRIPT_FUNCTION(image_rgb_to_gray) {
    return guarded_call(kNoResult, [&] {
        auto source = find_image(params[0]);
        auto destination = find_image(params[1]);
        if (source == nullptr || destination == nullptr) return;
        if (source->type() != CV_8UC3 || destination->type() != CV_8UC1 || source->size() != destination->size()) {
            return;
        }
        cv::cvtColor(*source, *destination, cv::COLOR_BGR2GRAY);
    });
}

}  // namespace orvekcv
