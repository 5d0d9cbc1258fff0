/*
 * Turns a GraphRecord into a picture of its recorded size and copies its pixels out through
 * gr_get_pixel, which answers 0 outside the storage, so a recorded size larger than the storage
 * shows black there rather than reading past it.
 */
#include "graph_picture.h"

#include <cstddef>

#include "graph_storage.h"

namespace orvek {

GraphPicture graph_picture(GraphRecord* record) {
    // The record must not be null: its width and height are read directly.
    return GraphPicture{record, record->width, record->height};
}

bool has_pixels(const GraphPicture& picture) {
    // Both sides must be positive and the area within kGraphPixelLimit: 100 x 0 has no pixels.
    return picture.width > 0 && picture.height > 0 && graph_size_allowed(picture.width, picture.height);
}

void copy_pixels(const GraphPicture& picture, void* destination, int pitch) {
    auto* bytes = static_cast<unsigned char*>(destination);
    for (int32_t y = 0; y < picture.height; ++y) {
        // pitch is the byte distance between rows, which may exceed width times 4 when the
        // destination pads its rows.
        auto* row = reinterpret_cast<uint32_t*>(bytes + static_cast<std::ptrdiff_t>(y) * pitch);
        for (int32_t x = 0; x < picture.width; ++x) row[x] = gr_get_pixel(picture.record, x, y);
    }
}

}  // namespace orvek
