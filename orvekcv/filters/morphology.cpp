// Erosion and dilation with OpenCV's default 3 x 3 element, and open and
// close built from them, the second step running in place on the destination.
#include <algorithm>
#include <optional>

#include <opencv2/imgproc.hpp>

#include "images/image_handles.h"
#include "module/guarded_call.h"
#include "module/script_functions.h"

namespace orvekcv {

namespace {

enum class Step { Erode, Dilate };

// OpenCV turns n iterations of the default element into one square element of
// side 2n + 1, which overflows for huge n and costs time in proportion to n.
// Once the element spans the whole image, more iterations change nothing, so
// the count is capped there: the result is the same, only cheaper.
int capped_iterations(const cv::Mat& image, int32_t iterations) {
    return std::min<int32_t>(iterations, std::max(image.cols, image.rows));
}

void apply(Step step, const cv::Mat& source, cv::Mat& destination, int iterations) {
    if (step == Step::Erode) {
        cv::erode(source, destination, cv::Mat(), cv::Point(-1, -1), iterations);
    } else {
        cv::dilate(source, destination, cv::Mat(), cv::Point(-1, -1), iterations);
    }
}

// Slots: source, iterations, destination of the source's size and format. A
// negative count has no meaning and leaves the destination as it was.
int32_t morphology_call(const int32_t* params, Step first, std::optional<Step> second) {
    return guarded_call(kNoResult, [&] {
        auto source = find_image(params[0]);
        auto destination = find_image(params[2]);
        if (source == nullptr || destination == nullptr || params[1] < 0) return;
        if (!same_size_and_type(*source, *destination)) return;
        const int iterations = capped_iterations(*source, params[1]);
        apply(first, *source, *destination, iterations);
        if (second) apply(*second, *destination, *destination, iterations);
    });
}

}  // namespace

ORVEKCV_SCRIPT_FUNCTION(image_erode) { return morphology_call(params, Step::Erode, std::nullopt); }

ORVEKCV_SCRIPT_FUNCTION(image_dilate) { return morphology_call(params, Step::Dilate, std::nullopt); }

ORVEKCV_SCRIPT_FUNCTION(image_open) { return morphology_call(params, Step::Erode, Step::Dilate); }

ORVEKCV_SCRIPT_FUNCTION(image_close) { return morphology_call(params, Step::Dilate, Step::Erode); }

}  // namespace orvekcv
