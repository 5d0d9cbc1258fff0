// Copying pictures between images and the runtime's graphs, one runtime call
// per pixel. Split from the script functions so that the loops can be timed
// on their own.
#pragma once

#include <cstdint>

#include <opencv2/core.hpp>

#include "runtime_services.h"

namespace orvekcv {

// Gives the graph the image's size and writes every pixel, opaque. A gray
// image is written as gray pixels.
void write_image_to_graph(const cv::Mat& image, GraphRecord* graph);

// Reads the image's width by height pixels from the graph. A gray image
// takes the luminance of each pixel.
void read_image_from_graph(GraphRecord* graph, cv::Mat& image);

}  // namespace orvekcv
