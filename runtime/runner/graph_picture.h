// A graph as a picture to show or save: its recorded size and its pixels.
#pragma once

#include <cstdint>

#include "runtime_services.h"

namespace orvek {

struct GraphPicture {
    GraphRecord* record = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

// The graph at its recorded size, which a module may have rewritten: the
// picture is that size, with 0 (black) where the storage has no pixel.
GraphPicture graph_picture(GraphRecord* record);

// A picture can be shown or saved when it has pixels and its size is one a
// graph can have.
bool has_pixels(const GraphPicture& picture);

// Copies the pixels row by row into 32-bit XRGB pixels (0xAARRGGBB with the
// alpha byte ignored) at `destination`, rows `pitch` bytes apart.
void copy_pixels(const GraphPicture& picture, void* destination, int pitch);

}  // namespace orvek
