// Where a V4L2 device is, and what it offers, asked of the driver directly:
// OpenCV can only be told a format and then reports whether the driver took it.
#pragma once

#include <cstdint>
#include <string>

namespace orvekcv {

// The device node of camera `index`: /dev/video<index>.
std::string device_path(int32_t index);

// Whether /dev/video<index> delivers motion JPEG at width x height. Many
// webcams give 30 frames a second at 640 x 480 only in MJPG, and a few in
// their raw formats.
bool device_offers_mjpg(int32_t index, int32_t width, int32_t height);

}  // namespace orvekcv
