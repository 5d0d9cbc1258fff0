// A camera is an OpenCV capture, opened by index, or a file-backed stand-in
// when ORVEK_CAMERA_<index> names a video file or an image sequence. Frames
// always come mirrored left to right, as a user expects of a webcam picture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

namespace orvekcv {

class Camera {
public:
    // Results of open(): no camera could be opened, or it gave no first frame.
    static constexpr int32_t kNoCamera = -1;
    static constexpr int32_t kNoFirstFrame = -2;

    // The camera, or kNoCamera / kNoFirstFrame. The first frame is taken to
    // prove that the camera delivers pictures, and dropped.
    static std::variant<std::shared_ptr<Camera>, int32_t> open(int32_t index);

    // A file-backed camera keeps the size of its file and ignores the request.
    void request_size(int32_t width, int32_t height);
    int32_t width() const;
    int32_t height() const;

    // Writes the next frame, mirrored, into `image`, which must already have
    // the frame's size and format (it is never reallocated, so a script's
    // image keeps its shape). False when no frame came or it does not fit;
    // `image` is then left as it was.
    bool take_mirrored_frame(cv::Mat& image);

private:
    bool read_frame();

    cv::VideoCapture capture_;
    std::string file_;  // empty for a real camera
    cv::Size file_size_;
    cv::Mat raw_;  // the last frame as decoded, reused from frame to frame
};

std::shared_ptr<Camera> find_camera(int32_t handle);

}  // namespace orvekcv
