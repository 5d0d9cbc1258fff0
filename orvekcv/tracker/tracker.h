// A tracker finds an object with a detector read from a file, a Haar cascade
// or the face-detection model (detection), and then follows it from frame to
// frame by template matching (following): the area where the object was in
// the previous frame is looked for in the current one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <opencv2/core.hpp>

#include "tracker/detector.h"
#include "values/records.h"

namespace orvekcv {

struct TrackerRecord {
    int32_t tracking = 0;  // 1 while the last step found the object
    int32_t minimum_width = 40;
    int32_t minimum_height = 40;
    std::unique_ptr<Detector> detector;
    std::vector<cv::Rect> detections;  // the last detection's results, dropped at the next
    // The largest normalised squared difference a following step accepts,
    // kept in single precision: 0.2f lies slightly above 0.2, so a match of
    // exactly 0.2 is still accepted.
    float threshold = 0.2f;
    cv::Mat match_result;  // reused from step to step while the sizes stay
};

// Results of create_tracker besides a tracker.
inline constexpr int32_t kTrackerNoMemory = -1;
inline constexpr int32_t kTrackerNoCascade = -3;

// A tracker with the detector read from `file`, or kTrackerNoCascade when the
// file is missing or holds neither a consistent cascade nor the face model.
std::variant<std::shared_ptr<TrackerRecord>, int32_t> create_tracker(const std::string& file);

// Detection: the largest object in `image` into `rect`, or the empty rectangle.
void find_pattern(TrackerRecord& tracker, const cv::Mat& image, RectRecord& rect);

// Following: `rect`'s area of `previous` looked for in `current`. A rectangle
// that names no area of `previous` (empty, no size, out of bounds) or one
// larger than `current` loses the object. Images of different formats leave
// everything as it was.
void track_pattern(TrackerRecord& tracker, const cv::Mat& current, const cv::Mat& previous, RectRecord& rect);

// Of the detections, the index of the largest by area; among equal areas the
// later one; -1 when there are none.
int largest_detection(const std::vector<cv::Rect>& detections);

std::shared_ptr<TrackerRecord> find_tracker(int32_t handle);

}  // namespace orvekcv
