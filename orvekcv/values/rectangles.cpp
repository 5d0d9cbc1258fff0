// Rectangle values: top-left corner and size, as OpenCV lays them out.
#include <memory>

#include "module/guarded_call.h"
#include "module/script_functions.h"
#include "values/records.h"

namespace orvekcv {

namespace {

// This one helper serves all four plain getters through a pointer to member; an unknown handle
// gives kGetterFailure.
int32_t field(int32_t handle, int32_t RectRecord::*member) {
    auto rect = find_rect(handle);
    return rect == nullptr ? kGetterFailure : (*rect).*member;
}

// rect_center computes origin + size / 2, with the division truncated toward zero. x 10 with width
// 5 gives 12. The empty rectangle (-1, -1) gives -1 + 0 = -1.
int32_t center(int32_t handle, int32_t RectRecord::*origin, int32_t RectRecord::*size) {
    auto rect = find_rect(handle);
    return rect == nullptr ? kGetterFailure : rect_center((*rect).*origin, (*rect).*size);
}

}  // namespace

ORVEKCV_SCRIPT_FUNCTION(rect_new) {
    return guarded_call(kNoHandle, [&] {
        // The parameters are stored as given, in x, y, width, height order. Passing -1 four times
        // creates a rectangle that rect_is_valid reports as 0.
        auto rect = std::make_shared<RectRecord>(RectRecord{params[0], params[1], params[2], params[3]});
        return handle_registry().add(HandleKind::Rect, std::move(rect));
    });
}

ORVEKCV_SCRIPT_FUNCTION(rect_get_x) {
    return guarded_call(kGetterFailure, [&] { return field(params[0], &RectRecord::x); });
}

ORVEKCV_SCRIPT_FUNCTION(rect_get_y) {
    return guarded_call(kGetterFailure, [&] { return field(params[0], &RectRecord::y); });
}

ORVEKCV_SCRIPT_FUNCTION(rect_get_width) {
    return guarded_call(kGetterFailure, [&] { return field(params[0], &RectRecord::width); });
}

ORVEKCV_SCRIPT_FUNCTION(rect_get_height) {
    return guarded_call(kGetterFailure, [&] { return field(params[0], &RectRecord::height); });
}

ORVEKCV_SCRIPT_FUNCTION(rect_get_center_x) {
    return guarded_call(kGetterFailure, [&] { return center(params[0], &RectRecord::x, &RectRecord::width); });
}

ORVEKCV_SCRIPT_FUNCTION(rect_get_center_y) {
    return guarded_call(kGetterFailure, [&] { return center(params[0], &RectRecord::y, &RectRecord::height); });
}

// A flag, not a measurement: any handle that names no rectangle is simply
// "no valid rectangle", like handle 0 and the empty rectangle.
ORVEKCV_SCRIPT_FUNCTION(rect_is_valid) {
    return guarded_call(0, [&] {
        auto rect = find_rect(params[0]);
        // A rectangle counts as invalid only when all four fields are -1: (-1, -1, 10, 10) still
        // reports 1.
        return rect != nullptr && !is_empty_rect(*rect) ? 1 : 0;
    });
}

}  // namespace orvekcv
