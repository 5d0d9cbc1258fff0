#include "camera/camera.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <limits>

#include "handles/handle_registry.h"
#include "images/image_handles.h"

namespace orvekcv {

namespace {

// The file that stands in for camera `index`, or empty.
std::string camera_file(int32_t index) {
    const std::string name = "ORVEK_CAMERA_" + std::to_string(index);
    const char* value = std::getenv(name.c_str());
    return value != nullptr ? std::string(value) : std::string();
}

// A property value truncated toward zero; values beyond int32 (or NaN) are
// no size, and a cast of them would be undefined.
int32_t truncated(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) return -1;
    return static_cast<int32_t>(std::trunc(value));
}

// OpenCV tries every backend in turn for a name it cannot open, and each one
// complains on stderr. FFmpeg reads video files and numbered image sequences
// ("frame_%03d.png") alike; V4L2 is the camera backend here, and a device
// that does not exist is an ordinary outcome, reported by the result alone.
bool open_capture(cv::VideoCapture& capture, const std::string& file, int32_t index) {
    if (!file.empty()) return capture.open(file, cv::CAP_FFMPEG);
    std::error_code error;
    if (index >= 0 && !std::filesystem::exists("/dev/video" + std::to_string(index), error)) return false;
    return capture.open(index, cv::CAP_V4L2);
}

}  // namespace

std::variant<std::shared_ptr<Camera>, int32_t> Camera::open(int32_t index) {
    auto camera = std::make_shared<Camera>();
    camera->file_ = camera_file(index);
    if (!open_capture(camera->capture_, camera->file_, index) || !camera->capture_.isOpened()) return kNoCamera;
    if (!camera->read_frame()) return kNoFirstFrame;
    camera->file_size_ = camera->raw_.size();
    return camera;
}

void Camera::request_size(int32_t width, int32_t height) {
    if (!file_.empty()) return;
    capture_.set(cv::CAP_PROP_FRAME_WIDTH, static_cast<double>(width));
    capture_.set(cv::CAP_PROP_FRAME_HEIGHT, static_cast<double>(height));
}

int32_t Camera::width() const {
    return file_.empty() ? truncated(capture_.get(cv::CAP_PROP_FRAME_WIDTH)) : file_size_.width;
}

int32_t Camera::height() const {
    return file_.empty() ? truncated(capture_.get(cv::CAP_PROP_FRAME_HEIGHT)) : file_size_.height;
}

bool Camera::read_frame() {
    if (capture_.read(raw_) && !raw_.empty()) return true;
    if (file_.empty()) return false;
    // The end of the file: start it over, as a camera that never runs dry.
    // Reopening works for every backend, where seeking back does not.
    if (!open_capture(capture_, file_, 0)) return false;
    return capture_.read(raw_) && !raw_.empty();
}

bool Camera::take_mirrored_frame(cv::Mat& image) {
    if (!read_frame()) return false;
    if (!same_size_and_type(raw_, image)) return false;
    cv::flip(raw_, image, 1);
    return true;
}

std::shared_ptr<Camera> find_camera(int32_t handle) {
    return handle_registry().find_as<Camera>(HandleKind::Camera, handle);
}

}  // namespace orvekcv
