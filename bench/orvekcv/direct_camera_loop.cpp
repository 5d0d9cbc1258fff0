/*
 * Runs the camera loop's steps on OpenCV, one pass per call. The tracking flag, the face rectangle
 * and the kept previous frame carry over from pass to pass and decide whether a pass follows or
 * detects. The counters count both kinds of pass. find_face_first clears them once a face is held.
 */
#include "direct_camera_loop.h"

#include <atomic>
#include <utility>

#include <opencv2/imgproc.hpp>

namespace orvekcv::bench {

DirectCameraLoop::DirectCameraLoop(std::string file, const std::string& cascade)
    : file_(std::move(file)), cascade_(cascade) {
    open();
    // The dropped frame means the first pass starts on the file's second frame.
    capture_.read(raw_);  // the first frame proves the camera and is dropped, as in the module
}

void DirectCameraLoop::open() { capture_.open(file_, cv::CAP_FFMPEG); }

void DirectCameraLoop::find_face_first() {
    while (!tracking_) pass();
    detections_ = 0;
    followings_ = 0;
}

bool DirectCameraLoop::pass() {
    // At the end of the file the capture is reopened and read once more; false comes only when the
    // reopened file gives no frame either.
    if (!capture_.read(raw_) || raw_.empty()) {
        open();
        if (!capture_.read(raw_) || raw_.empty()) return false;
    }
    // previous_ is allocated once, at the first frame's size, so the bounds check below has sizes
    // before any frame was kept.
    if (previous_.empty()) previous_.create(raw_.size(), raw_.type());
    cv::flip(raw_, frame_, 1);
    // The face must lie wholly inside previous_; the -1 rectangle always fails.
    const bool inside = face_.x >= 0 && face_.y >= 0 && face_.width > 0 && face_.height > 0 &&
                        face_.x + face_.width <= previous_.cols && face_.y + face_.height <= previous_.rows;
    if (tracking_) {
        ++followings_;
        // Tracking is cleared first, so a face outside the frame ends this pass as lost.
        tracking_ = false;
        if (inside) {
            cv::matchTemplate(frame_, previous_(face_), result_, cv::TM_SQDIFF_NORMED);
            double smallest = 0.0;
            cv::Point location;
            cv::minMaxLoc(result_, &smallest, nullptr, &location, nullptr);
            // A match holds when the smallest normalised squared difference is at most 0.2.
            tracking_ = static_cast<double>(0.2f) >= smallest;
            face_ = tracking_ ? cv::Rect(location, face_.size()) : cv::Rect(-1, -1, -1, -1);
        }
    } else {
        ++detections_;
        found_.clear();
        cascade_.detectMultiScale(frame_, found_, 1.1, 1, cv::CASCADE_DO_CANNY_PRUNING, cv::Size(40, 40));
        int64_t largest = 0;
        face_ = cv::Rect(-1, -1, -1, -1);
        for (const cv::Rect& r : found_) {
            // The comparison is >=, so among equal areas the last one found wins; the products are
            // taken in 64 bits.
            if (int64_t{r.width} * r.height >= largest) {
                largest = int64_t{r.width} * r.height;
                face_ = r;
                tracking_ = true;
            }
        }
    }
    // A lost face leaves previous_ and the centre as they were.
    if (!tracking_) return true;
    frame_.copyTo(previous_);
    std::atomic_ref<int32_t>(centre_x_).store(face_.x + face_.width / 2, std::memory_order_relaxed);
    std::atomic_ref<int32_t>(centre_y_).store(face_.y + face_.height / 2, std::memory_order_relaxed);
    return true;
}

}  // namespace orvekcv::bench
