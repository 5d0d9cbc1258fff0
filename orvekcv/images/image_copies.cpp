// Copies between images: a rectangle of one image into another, or a whole
// image. Misfitting sizes or formats leave the destination as it was.
#include "images/image_handles.h"
#include "module/guarded_call.h"
#include "module/script_functions.h"
#include "values/records.h"

namespace orvekcv {

// Slots: source, rectangle, destination, which has the rectangle's size and
// the source's format. The region is a view into the source, so the source
// itself never carries a region of interest beyond this call.
ORVEKCV_SCRIPT_FUNCTION(image_rect) {
    return guarded_call(kNoResult, [&] {
        auto source = find_image(params[0]);
        auto rect = find_rect(params[1]);
        auto destination = find_image(params[2]);
        if (source == nullptr || rect == nullptr || destination == nullptr) return;
        if (!rect_inside(*rect, *source)) return;
        const cv::Mat region = (*source)(cv::Rect(rect->x, rect->y, rect->width, rect->height));
        if (!same_size_and_type(region, *destination)) return;
        region.copyTo(*destination);
    });
}

// Slots: source, destination, of the same size and format.
ORVEKCV_SCRIPT_FUNCTION(image_copy) {
    return guarded_call(kNoResult, [&] {
        auto source = find_image(params[0]);
        auto destination = find_image(params[1]);
        if (source == nullptr || destination == nullptr) return;
        if (!same_size_and_type(*source, *destination)) return;
        source->copyTo(*destination);
    });
}

}  // namespace orvekcv
