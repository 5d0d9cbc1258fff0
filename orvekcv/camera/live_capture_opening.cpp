#include "camera/live_capture_opening.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "camera/v4l2_formats.h"

namespace orvekcv {

bool open_live_capture(cv::VideoCapture& capture, const CameraSource& source) {
    switch (source.kind) {
        case CameraSource::Kind::Device: {
            // OpenCV tries every backend in turn for a device it cannot open,
            // and each one complains on stderr; a device that does not exist
            // is an ordinary outcome here, reported by the result alone.
            std::error_code error;
            if (source.index < 0 || !std::filesystem::exists(device_path(source.index), error)) return false;
            return capture.open(source.index, cv::CAP_V4L2) && capture.isOpened();
        }
        case CameraSource::Kind::Url: {
            const std::vector<int> timeouts = {cv::CAP_PROP_OPEN_TIMEOUT_MSEC, kNetworkTimeoutMs,
                                               cv::CAP_PROP_READ_TIMEOUT_MSEC, kNetworkTimeoutMs};
            return capture.open(source.name, cv::CAP_FFMPEG, timeouts) && capture.isOpened();
        }
        case CameraSource::Kind::Pipeline:
            return capture.open(source.name, cv::CAP_GSTREAMER) && capture.isOpened();
        default:
            return false;
    }
}

void request_live_size(cv::VideoCapture& capture, const CameraSource& source, int32_t width, int32_t height) {
    if (source.kind != CameraSource::Kind::Device) return;
    if (device_offers_mjpg(source.index, width, height)) {
        capture.set(cv::CAP_PROP_FOURCC, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'));
    }
    capture.set(cv::CAP_PROP_FRAME_WIDTH, static_cast<double>(width));
    capture.set(cv::CAP_PROP_FRAME_HEIGHT, static_cast<double>(height));
}

}  // namespace orvekcv
