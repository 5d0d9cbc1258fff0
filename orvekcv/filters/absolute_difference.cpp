// Per-sample absolute difference of two images, the usual motion detector.
#include <opencv2/core.hpp>

#include "images/image_handles.h"
#include "module/guarded_call.h"
#include "module/script_functions.h"

namespace orvekcv {

// Slots: first image, second image, destination, all of one size and format.
ORVEKCV_SCRIPT_FUNCTION(image_abs_diff) {
    return guarded_call(kNoResult, [&] {
        auto first = find_image(params[0]);
        auto second = find_image(params[1]);
        auto destination = find_image(params[2]);
        if (first == nullptr || second == nullptr || destination == nullptr) return;
        if (!same_size_and_type(*first, *second) || !same_size_and_type(*first, *destination)) return;
        cv::absdiff(*first, *second, *destination);
    });
}

}  // namespace orvekcv
