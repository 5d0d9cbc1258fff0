// A camera: a V4L2 device opened by index, or the source ORVEK_CAMERA_<index>
// names (a video file or image sequence standing in for a camera, a network
// camera, a GStreamer pipeline). Frames always come mirrored left to right,
// as a user expects of a webcam picture.
#pragma once

#include <cstdint>
#include <memory>
#include <variant>

#include <opencv2/core.hpp>

#include "camera/frame_source.h"

namespace orvekcv {

class Camera {
public:
    // Results of open(): no camera could be opened, or it gave no first frame.
    static constexpr int32_t kNoCamera = -1;
    static constexpr int32_t kNoFirstFrame = -2;

    // The camera, or kNoCamera / kNoFirstFrame. The first frame is taken to
    // prove that the camera delivers pictures, and dropped.
    static std::variant<std::shared_ptr<Camera>, int32_t> open(int32_t index);

    explicit Camera(std::unique_ptr<FrameSource> source) : source_(std::move(source)) {}

    // Only a device takes the size; other sources keep theirs.
    void request_size(int32_t width, int32_t height) { source_->request_size(width, height); }
    int32_t width() const { return source_->size().width; }
    int32_t height() const { return source_->size().height; }

    // Writes the next frame, mirrored, into `image`, which must already have
    // the frame's size and format (it is never reallocated, so a script's
    // image keeps its shape). False when no frame came or it does not fit;
    // `image` is then left as it was.
    bool take_mirrored_frame(cv::Mat& image);

    // When the camera delivered the frame last taken.
    FrameClock::time_point last_frame_time() const { return last_frame_time_; }

    // Ends a wait for a frame now and every later one at once; from any thread.
    void interrupt() { source_->interrupt(); }

private:
    std::unique_ptr<FrameSource> source_;
    cv::Mat raw_;  // the last frame as decoded, reused from frame to frame
    FrameClock::time_point last_frame_time_;
};

std::shared_ptr<Camera> find_camera(int32_t handle);

}  // namespace orvekcv
