// A Haar or LBP cascade read from an OpenCV storage file, checked before use.
#pragma once

#include <memory>
#include <string>

#include <opencv2/objdetect.hpp>

#include "tracker/detector.h"

namespace orvekcv {

class CascadeDetector final : public Detector {
public:
    // Null when the file holds no cascade, or one whose indices or
    // rectangles do not fit together.
    static std::unique_ptr<CascadeDetector> load(const std::string& file);

    void detect(const cv::Mat& image, cv::Size minimum, std::vector<cv::Rect>& found) override;

private:
    cv::CascadeClassifier cascade_;
};

}  // namespace orvekcv
