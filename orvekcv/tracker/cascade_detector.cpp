#include "tracker/cascade_detector.h"

#include "tracker/cascade_check.h"

namespace orvekcv {

namespace {

constexpr double kScaleFactor = 1.1;
constexpr int kMinimumNeighbours = 1;

}  // namespace

std::unique_ptr<CascadeDetector> CascadeDetector::load(const std::string& file) {
    auto detector = std::make_unique<CascadeDetector>();
    try {
        if (!detector->cascade_.load(file) || detector->cascade_.empty()) return nullptr;
    } catch (const cv::Exception&) {
        return nullptr;  // not even a readable storage file
    }
    // OpenCV trusts every index and rectangle in the file: a wrong one makes
    // detection read outside its tables.
    if (!cascade_is_consistent(file)) return nullptr;
    return detector;
}

void CascadeDetector::detect(const cv::Mat& image, cv::Size minimum, std::vector<cv::Rect>& found) {
    found.clear();
    cascade_.detectMultiScale(image, found, kScaleFactor, kMinimumNeighbours, cv::CASCADE_DO_CANNY_PRUNING, minimum);
}

}  // namespace orvekcv
