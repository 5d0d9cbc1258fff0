// The module's script functions, one per row of the function table. Each takes
// the calling instance (unused) and the parameter slots, and returns the
// row's 32-bit result. Grouped by the file that defines them.
#pragma once

#include <cstdint>

#include "module_descriptor.h"

namespace orvekcv {

// The same macro declares each function here and defines it in its own file, so every signature
// matches the function pointer a table row holds. params has one slot per letter of the row, and a
// function reads only that many. Both names are marked unused because the instance goes unused and
// CVUNLOADCAMERATHREAD has no slots. Being noexcept, a function that let an exception escape would
// end the process, which is why each body runs through guarded_call.
#define ORVEKCV_SCRIPT_FUNCTION(name) int32_t name([[maybe_unused]] Instance instance, [[maybe_unused]] const int32_t* params) noexcept

// camera/camera_functions.cpp
ORVEKCV_SCRIPT_FUNCTION(camera_new);
// A file-backed or GStreamer camera keeps its source's own size; the camera tests ask for 320 x
// 240 and still read the source size back.
ORVEKCV_SCRIPT_FUNCTION(camera_set_size);
ORVEKCV_SCRIPT_FUNCTION(camera_get_width);
ORVEKCV_SCRIPT_FUNCTION(camera_get_height);
// Writes the camera's next due frame, mirrored left to right, into the image; an image of another
// size or channel count stays as it was.
ORVEKCV_SCRIPT_FUNCTION(camera_get_frame);
ORVEKCV_SCRIPT_FUNCTION(camera_destroy);

// values/colors.cpp
ORVEKCV_SCRIPT_FUNCTION(color_new_rgb);
ORVEKCV_SCRIPT_FUNCTION(color_new_gray);
ORVEKCV_SCRIPT_FUNCTION(color_get_r);
ORVEKCV_SCRIPT_FUNCTION(color_get_g);
ORVEKCV_SCRIPT_FUNCTION(color_get_b);
ORVEKCV_SCRIPT_FUNCTION(color_get_gray);
ORVEKCV_SCRIPT_FUNCTION(color_set_color);
ORVEKCV_SCRIPT_FUNCTION(color_set_r);
ORVEKCV_SCRIPT_FUNCTION(color_set_g);
ORVEKCV_SCRIPT_FUNCTION(color_set_b);
ORVEKCV_SCRIPT_FUNCTION(color_set_gray);

// values/rectangles.cpp
ORVEKCV_SCRIPT_FUNCTION(rect_new);
ORVEKCV_SCRIPT_FUNCTION(rect_get_x);
ORVEKCV_SCRIPT_FUNCTION(rect_get_y);
ORVEKCV_SCRIPT_FUNCTION(rect_get_width);
ORVEKCV_SCRIPT_FUNCTION(rect_get_height);
ORVEKCV_SCRIPT_FUNCTION(rect_get_center_x);
ORVEKCV_SCRIPT_FUNCTION(rect_get_center_y);
ORVEKCV_SCRIPT_FUNCTION(rect_is_valid);

// tracker/tracker_functions.cpp
ORVEKCV_SCRIPT_FUNCTION(tracker_new);
ORVEKCV_SCRIPT_FUNCTION(tracker_find_pattern);
ORVEKCV_SCRIPT_FUNCTION(tracker_track_pattern);
ORVEKCV_SCRIPT_FUNCTION(tracker_restart);
ORVEKCV_SCRIPT_FUNCTION(tracker_is_tracking);

// images/images.cpp
ORVEKCV_SCRIPT_FUNCTION(image_color_new);
ORVEKCV_SCRIPT_FUNCTION(image_gray_new);
ORVEKCV_SCRIPT_FUNCTION(image_get_width);
ORVEKCV_SCRIPT_FUNCTION(image_get_height);
ORVEKCV_SCRIPT_FUNCTION(image_get_channels);
// Afterwards the handle fails every lookup.
ORVEKCV_SCRIPT_FUNCTION(image_destroy);

// images/image_files.cpp
ORVEKCV_SCRIPT_FUNCTION(image_load);
ORVEKCV_SCRIPT_FUNCTION(image_save);

// graphs/graph_conversion.cpp
ORVEKCV_SCRIPT_FUNCTION(image_to_graph);
ORVEKCV_SCRIPT_FUNCTION(image_from_graph);

// images/image_pixels.cpp
ORVEKCV_SCRIPT_FUNCTION(image_get_pixel);
ORVEKCV_SCRIPT_FUNCTION(image_set_pixel);

// images/image_copies.cpp
ORVEKCV_SCRIPT_FUNCTION(image_rect);
ORVEKCV_SCRIPT_FUNCTION(image_copy);

// filters/color_conversion.cpp
ORVEKCV_SCRIPT_FUNCTION(image_rgb_to_gray);

// filters/thresholds.cpp
ORVEKCV_SCRIPT_FUNCTION(image_threshold_upper);
ORVEKCV_SCRIPT_FUNCTION(image_threshold_lower);
ORVEKCV_SCRIPT_FUNCTION(image_threshold_trunc);
ORVEKCV_SCRIPT_FUNCTION(image_threshold_to_zero_upper);
ORVEKCV_SCRIPT_FUNCTION(image_threshold_to_zero_lower);

// filters/absolute_difference.cpp
ORVEKCV_SCRIPT_FUNCTION(image_abs_diff);

// filters/morphology.cpp
ORVEKCV_SCRIPT_FUNCTION(image_erode);
ORVEKCV_SCRIPT_FUNCTION(image_dilate);
ORVEKCV_SCRIPT_FUNCTION(image_open);
ORVEKCV_SCRIPT_FUNCTION(image_close);

// camera/camera_thread_functions.cpp
ORVEKCV_SCRIPT_FUNCTION(init_camera_thread);
ORVEKCV_SCRIPT_FUNCTION(unload_camera_thread);

}  // namespace orvekcv
