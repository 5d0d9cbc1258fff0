// Creating, measuring and destroying images.
#include "images/image_handles.h"
#include "handles/handle_registry.h"
#include "module/guarded_call.h"
#include "module/script_functions.h"

namespace orvekcv {

namespace {

template <typename Measure>
int32_t measure(int32_t handle, Measure measure_image) {
    auto image = find_image(handle);
    return image == nullptr ? kGetterFailure : measure_image(*image);
}

}  // namespace

// New images come uninitialised, as OpenCV allocates them.
ORVEKCV_SCRIPT_FUNCTION(image_color_new) {
    return guarded_call(kNoHandle, [&] { return new_image(params[0], params[1], 3); });
}

ORVEKCV_SCRIPT_FUNCTION(image_gray_new) {
    return guarded_call(kNoHandle, [&] { return new_image(params[0], params[1], 1); });
}

ORVEKCV_SCRIPT_FUNCTION(image_get_width) {
    return guarded_call(kGetterFailure, [&] { return measure(params[0], [](const cv::Mat& m) { return m.cols; }); });
}

ORVEKCV_SCRIPT_FUNCTION(image_get_height) {
    return guarded_call(kGetterFailure, [&] { return measure(params[0], [](const cv::Mat& m) { return m.rows; }); });
}

ORVEKCV_SCRIPT_FUNCTION(image_get_channels) {
    return guarded_call(kGetterFailure,
                        [&] { return measure(params[0], [](const cv::Mat& m) { return m.channels(); }); });
}

// The handle is never handed out again; a script variable that still holds it
// now names nothing.
ORVEKCV_SCRIPT_FUNCTION(image_destroy) {
    return guarded_call(kNoResult, [&] { handle_registry().remove(HandleKind::Image, params[0]); });
}

}  // namespace orvekcv
