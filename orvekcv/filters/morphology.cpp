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
enum class Axis { Horizontal, Vertical };

// n repetitions of the 3 x 3 element take, at every pixel, the minimum (or
// maximum) of the (2n + 1) x (2n + 1) window around it, clipped to the image:
// OpenCV's default border never wins. That window is a rectangle, so the
// result is one pass along the rows followed by one along the columns, each
// reaching n pixels but never further than the image's extent on that axis.
// OpenCV itself would build the square element and pad the image by n on
// every side, which for a long thin image takes memory in n squared.
int reach_along(Axis axis, const cv::Mat& image, int32_t iterations) {
    return std::min<int32_t>(iterations, axis == Axis::Horizontal ? image.cols : image.rows);
}

// Once the reach covers the whole line from every pixel, each line becomes
// its extreme value; reducing is then far cheaper than a window that long.
void apply_along(Step step, Axis axis, const cv::Mat& source, cv::Mat& destination, int reach) {
    const int extent = axis == Axis::Horizontal ? source.cols : source.rows;
    if (reach == 0) {
        if (source.data != destination.data) source.copyTo(destination);
    } else if (reach >= extent - 1) {
        cv::Mat extreme;
        const int dimension = axis == Axis::Horizontal ? 1 : 0;  // 1: one column, each row reduced
        cv::reduce(source, extreme, dimension, step == Step::Erode ? cv::REDUCE_MIN : cv::REDUCE_MAX);
        cv::repeat(extreme, axis == Axis::Vertical ? source.rows : 1, axis == Axis::Horizontal ? source.cols : 1,
                   destination);
    } else {
        const cv::Size window = axis == Axis::Horizontal ? cv::Size(2 * reach + 1, 1) : cv::Size(1, 2 * reach + 1);
        const cv::Mat element = cv::getStructuringElement(cv::MORPH_RECT, window);
        if (step == Step::Erode) {
            cv::erode(source, destination, element);
        } else {
            cv::dilate(source, destination, element);
        }
    }
}

void apply(Step step, const cv::Mat& source, cv::Mat& destination, int32_t iterations) {
    apply_along(step, Axis::Horizontal, source, destination, reach_along(Axis::Horizontal, source, iterations));
    apply_along(step, Axis::Vertical, destination, destination, reach_along(Axis::Vertical, source, iterations));
}

// Slots: source, iterations, destination of the source's size and format. A
// negative count has no meaning and leaves the destination as it was.
int32_t morphology_call(const int32_t* params, Step first, std::optional<Step> second) {
    return guarded_call(kNoResult, [&] {
        auto source = find_image(params[0]);
        auto destination = find_image(params[2]);
        if (source == nullptr || destination == nullptr || params[1] < 0) return;
        if (!same_size_and_type(*source, *destination)) return;
        apply(first, *source, *destination, params[1]);
        if (second) apply(*second, *destination, *destination, params[1]);
    });
}

}  // namespace

ORVEKCV_SCRIPT_FUNCTION(image_erode) { return morphology_call(params, Step::Erode, std::nullopt); }

ORVEKCV_SCRIPT_FUNCTION(image_dilate) { return morphology_call(params, Step::Dilate, std::nullopt); }

ORVEKCV_SCRIPT_FUNCTION(image_open) { return morphology_call(params, Step::Erode, Step::Dilate); }

ORVEKCV_SCRIPT_FUNCTION(image_close) { return morphology_call(params, Step::Dilate, Step::Erode); }

}  // namespace orvekcv
