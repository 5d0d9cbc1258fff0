// What the detection step asks of a detector file: the objects it finds in an
// image, at least a minimum size. A Haar cascade and the face-detection model
// both answer it; the file's content decides which one a tracker gets.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace orvekcv {

class Detector {
public:
    virtual ~Detector() = default;
    // Replaces `found` with the objects in `image` of at least `minimum`.
    virtual void detect(const cv::Mat& image, cv::Size minimum, std::vector<cv::Rect>& found) = 0;
};

// The detector in `file`, or null when the file holds neither a consistent
// cascade nor the face-detection model.
std::unique_ptr<Detector> load_detector(const std::string& file);

}  // namespace orvekcv
