#include "graph_storage.h"

namespace {

// Modules call these once per pixel, so they stay lock-free: a graph is only
// replaced by the script thread, between module calls.
uint32_t* pixel_at(GraphRecord* graph, int32_t x, int32_t y) {
    if (graph == nullptr) return nullptr;
    auto* storage = reinterpret_cast<GraphStorage*>(graph);
    if (x < 0 || y < 0 || x >= storage->storage_width || y >= storage->storage_height) return nullptr;
    return &storage->pixels[static_cast<size_t>(y) * static_cast<size_t>(storage->storage_width) +
                            static_cast<size_t>(x)];
}

}  // namespace

extern "C" {

uint32_t gr_get_pixel(GraphRecord* graph, int32_t x, int32_t y) {
    const uint32_t* pixel = pixel_at(graph, x, y);
    return pixel != nullptr ? *pixel : 0u;
}

void gr_put_pixel(GraphRecord* graph, int32_t x, int32_t y, uint32_t value) {
    if (uint32_t* pixel = pixel_at(graph, x, y)) *pixel = value;
}

}  // extern "C"
