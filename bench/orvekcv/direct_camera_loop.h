// The camera thread's pass written directly on OpenCV, step for step as the
// module does it: read (starting the file over at its end), mirror, follow
// while the last step found the face and detect otherwise, drop the face when
// the step lost it, else keep the frame for the next template and publish the
// centre. The reference of the camera benchmarks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/objdetect.hpp>
#include <opencv2/videoio.hpp>

namespace orvekcv::bench {

class DirectCameraLoop {
public:
    DirectCameraLoop(std::string file, const std::string& cascade);

    // One pass; false when no frame came.
    bool pass();

    // Passes until one ends with a face, as the module's start does before
    // its thread exists; the counts start after it.
    void find_face_first();

    uint64_t detections() const { return detections_; }
    uint64_t followings() const { return followings_; }

private:
    void open();

    std::string file_;
    cv::VideoCapture capture_;
    cv::CascadeClassifier cascade_;
    cv::Mat raw_, frame_, previous_, result_;
    std::vector<cv::Rect> found_;
    bool tracking_ = false;
    cv::Rect face_{-1, -1, -1, -1};
    uint64_t detections_ = 0;
    uint64_t followings_ = 0;
    int32_t centre_x_ = 0;
    int32_t centre_y_ = 0;
};

}  // namespace orvekcv::bench
