// Opening the captures of live sources: V4L2 devices by number, network
// cameras through FFmpeg with bounded connection and read times, GStreamer
// pipelines that end in appsink.
#pragma once

#include <cstdint>

#include <opencv2/videoio.hpp>

#include "camera/camera_source.h"

namespace orvekcv {

// How long FFmpeg may take to connect to a network camera, and to read one
// frame from it, before it gives up: a camera that does not answer gives -1
// (or no frame) instead of a hang.
inline constexpr int kNetworkTimeoutMs = 4000;

bool open_live_capture(cv::VideoCapture& capture, const CameraSource& source);

// Asks a device for a picture size, in MJPG when it offers it at that size.
// Other sources keep their own size.
void request_live_size(cv::VideoCapture& capture, const CameraSource& source, int32_t width, int32_t height);

}  // namespace orvekcv
