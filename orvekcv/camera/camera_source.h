// Which source stands behind a camera index: /dev/video<index>, or what
// ORVEK_CAMERA_<index> names (a video file, a numbered image sequence, a
// network camera's URL, or "gst:" and a GStreamer pipeline).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvekcv {

struct CameraSource {
    enum class Kind { Device, VideoFile, ImageSequence, Url, Pipeline };
    Kind kind = Kind::Device;
    int32_t index = 0;  // the device's number
    std::string name;   // path, sequence pattern, URL or pipeline
};

CameraSource camera_source(int32_t index);

// The rate at which file cameras deliver frames when ORVEK_CAMERA_FPS sets
// one (0: as fast as they decode); none when it is unset. A value that is no
// rate is reported on stderr once and ignored.
std::optional<double> file_camera_rate_setting();

}  // namespace orvekcv
