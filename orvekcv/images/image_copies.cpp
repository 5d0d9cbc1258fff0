// Copies between images: a rectangle of one image into another, or a whole
// image. Misfitting sizes or formats leave the destination as it was.
#include "images/image_handles.h"
#include "module/guarded_call.h"
#include "module/script_functions.h"
#include "values/records.h"

namespace orvekcv {

namespace {

// Whether the rectangle has a positive size and lies wholly in the image,
// worked out in 64 bits so that a far corner cannot overflow.
bool rect_inside(const RectRecord& rect, const cv::Mat& image) {
    return rect.x >= 0 && rect.y >= 0 && rect.width > 0 && rect.height > 0 &&
           int64_t{rect.x} + rect.width <= image.cols && int64_t{rect.y} + rect.height <= image.rows;
}

}  // namespace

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
