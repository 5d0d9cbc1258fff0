// Colour values. Scripts hand integers in; the record keeps doubles, as
// OpenCV's scalars do, and the getters truncate toward zero on the way out.
#include <memory>

#include "module/guarded_call.h"
#include "module/script_functions.h"
#include "values/records.h"

namespace orvekcv {

namespace {

int32_t new_color(double blue, double green, double red) {
    auto color = std::make_shared<ColorRecord>();
    color->blue = blue;
    color->green = green;
    color->red = red;
    return handle_registry().add(HandleKind::Color, std::move(color));
}

// Components only ever hold int32 values stored by a setter, so the
// conversion back cannot leave the int32 range.
int32_t component(int32_t handle, double ColorRecord::*field) {
    auto color = find_color(handle);
    if (color == nullptr) return kGetterFailure;
    return static_cast<int32_t>((*color).*field);
}

void set_component(int32_t handle, double ColorRecord::*field, int32_t value) {
    if (auto color = find_color(handle)) (*color).*field = static_cast<double>(value);
}

}  // namespace

ORVEKCV_SCRIPT_FUNCTION(color_new_rgb) {
    return guarded_call(kNoHandle, [&] { return new_color(params[2], params[1], params[0]); });
}

ORVEKCV_SCRIPT_FUNCTION(color_new_gray) {
    return guarded_call(kNoHandle, [&] { return new_color(params[0], params[0], params[0]); });
}

ORVEKCV_SCRIPT_FUNCTION(color_get_r) {
    return guarded_call(kGetterFailure, [&] { return component(params[0], &ColorRecord::red); });
}

ORVEKCV_SCRIPT_FUNCTION(color_get_g) {
    return guarded_call(kGetterFailure, [&] { return component(params[0], &ColorRecord::green); });
}

ORVEKCV_SCRIPT_FUNCTION(color_get_b) {
    return guarded_call(kGetterFailure, [&] { return component(params[0], &ColorRecord::blue); });
}

// The gray value of a colour is its first component, blue.
ORVEKCV_SCRIPT_FUNCTION(color_get_gray) {
    return guarded_call(kGetterFailure, [&] { return component(params[0], &ColorRecord::blue); });
}

ORVEKCV_SCRIPT_FUNCTION(color_set_color) {
    return guarded_call(kNoResult, [&] {
        if (auto color = find_color(params[0])) {
            color->red = params[1];
            color->green = params[2];
            color->blue = params[3];
        }
    });
}

ORVEKCV_SCRIPT_FUNCTION(color_set_r) {
    return guarded_call(kNoResult, [&] { set_component(params[0], &ColorRecord::red, params[1]); });
}

ORVEKCV_SCRIPT_FUNCTION(color_set_g) {
    return guarded_call(kNoResult, [&] { set_component(params[0], &ColorRecord::green, params[1]); });
}

ORVEKCV_SCRIPT_FUNCTION(color_set_b) {
    return guarded_call(kNoResult, [&] { set_component(params[0], &ColorRecord::blue, params[1]); });
}

// Gray touches the first component only; green and red keep their values.
ORVEKCV_SCRIPT_FUNCTION(color_set_gray) {
    return guarded_call(kNoResult, [&] { set_component(params[0], &ColorRecord::blue, params[1]); });
}

}  // namespace orvekcv
