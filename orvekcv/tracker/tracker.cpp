/*
 * Finds an object with the record's detector and then follows it from frame to frame by template
 * matching. create_tracker builds the record and loads its detector. find_pattern keeps the
 * largest detection, and track_pattern looks for the previous frame's rectangle area in the
 * current frame. Both write into the caller's RectRecord through lose and found, so losing the
 * object leaves all four fields at -1 and tracking at 0. The record's detections and match_result
 * buffers are refilled on each call.
 */
#include "tracker/tracker.h"

#include <new>

#include <opencv2/imgproc.hpp>

#include "handles/handle_registry.h"
#include "images/image_handles.h"

namespace orvekcv {

namespace {

// Resets rect to RectRecord's defaults, all -1, which is what is_empty_rect recognises.
void lose(TrackerRecord& tracker, RectRecord& rect) {
    tracker.tracking = 0;
    rect = RectRecord{};
}

// Copies cv::Rect's fields in the same x, y, width, height order that RectRecord keeps.
void found(TrackerRecord& tracker, RectRecord& rect, const cv::Rect& where) {
    rect = RectRecord{where.x, where.y, where.width, where.height};
    tracker.tracking = 1;
}

}  // namespace

// The detector is loaded only after the record exists, so a null detector returns
// kTrackerNoCascade and the record is freed when `tracker` goes out of scope.
std::variant<std::shared_ptr<TrackerRecord>, int32_t> create_tracker(const std::string& file) {
    std::shared_ptr<TrackerRecord> tracker;
    try {
        tracker = std::make_shared<TrackerRecord>();
    } catch (const std::bad_alloc&) {
        return kTrackerNoMemory;
    }
    tracker->detector = load_detector(file);
    if (tracker->detector == nullptr) return kTrackerNoCascade;
    return tracker;
}

int largest_detection(const std::vector<cv::Rect>& detections) {
    int chosen = -1;
    int64_t largest_area = 0;
    for (size_t i = 0; i < detections.size(); ++i) {
        // Width times height is computed in 64 bits, because two int32 sizes can overflow a 32-bit
        // product.
        const int64_t area = int64_t{detections[i].width} * detections[i].height;
        // Starting at 0 with >= means a zero-area detection is still chosen, and a later equal
        // area replaces an earlier one: areas {100, 100} give index 1.
        if (area >= largest_area) {
            chosen = static_cast<int>(i);
            largest_area = area;
        }
    }
    return chosen;
}

void find_pattern(TrackerRecord& tracker, const cv::Mat& image, RectRecord& rect) {
    // Each call overwrites tracker.detections, so the results of the previous detection are gone.
    tracker.detector->detect(image, cv::Size(tracker.minimum_width, tracker.minimum_height), tracker.detections);
    const int chosen = largest_detection(tracker.detections);
    if (chosen < 0) {
        lose(tracker, rect);
    } else {
        found(tracker, rect, tracker.detections[chosen]);
    }
}

void track_pattern(TrackerRecord& tracker, const cv::Mat& current, const cv::Mat& previous, RectRecord& rect) {
    // Returns before any check, so both tracking and rect keep their earlier values.
    if (current.type() != previous.type()) return;
    // matchTemplate needs a template no larger than the image it searches: with a 320x240 current
    // frame and a rect 400 wide, the object is lost.
    if (!rect_inside(rect, previous) || rect.width > current.cols || rect.height > current.rows) {
        lose(tracker, rect);
        return;
    }
    // The template is a view into the previous image: matching only reads it.
    const cv::Mat templ = previous(cv::Rect(rect.x, rect.y, rect.width, rect.height));
    // The result holds one score per placement, (W-w+1) by (H-h+1); with TM_SQDIFF_NORMED, 0 is a
    // perfect match, so the best place is the minimum.
    cv::matchTemplate(current, templ, tracker.match_result, cv::TM_SQDIFF_NORMED);
    double smallest = 0.0;
    cv::Point location;
    cv::minMaxLoc(tracker.match_result, &smallest, nullptr, &location, nullptr);
    // NaN compares false, so a meaningless match is not accepted.
    if (static_cast<double>(tracker.threshold) >= smallest) {
        found(tracker, rect, cv::Rect(location.x, location.y, rect.width, rect.height));
    } else {
        lose(tracker, rect);
    }
}

// Returns null for a handle that names no tracker; every caller shown checks for that.
std::shared_ptr<TrackerRecord> find_tracker(int32_t handle) {
    return handle_registry().find_as<TrackerRecord>(HandleKind::Tracker, handle);
}

}  // namespace orvekcv
