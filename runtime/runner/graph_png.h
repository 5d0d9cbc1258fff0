// A graph written to a PNG file through SDL2_image.
#pragma once

#include <string>

#include "graph_picture.h"

namespace orvek {

// Writes the picture as an opaque PNG file at `path`. On failure, false with
// `message` naming the path and the reason.
bool save_png(const GraphPicture& picture, const std::string& path, std::string& message);

}  // namespace orvek
