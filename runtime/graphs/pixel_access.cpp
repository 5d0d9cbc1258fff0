#include "graph_storage.h"

namespace {

// Modules call these once per pixel, so they stay lock-free and as short as
// the bounds check allows: a graph is only replaced by the script thread,
// between module calls. Comparing as unsigned rejects negative coordinates in
// the same test as those past the end (the storage sizes are never negative).
const GraphStorage* storage_of(const GraphRecord* graph) { return reinterpret_cast<const GraphStorage*>(graph); }

bool inside(const GraphStorage& storage, int32_t x, int32_t y) {
    return static_cast<uint32_t>(x) < static_cast<uint32_t>(storage.storage_width) &&
           static_cast<uint32_t>(y) < static_cast<uint32_t>(storage.storage_height);
}

size_t index_of(const GraphStorage& storage, int32_t x, int32_t y) {
    return static_cast<size_t>(y) * static_cast<size_t>(storage.storage_width) + static_cast<size_t>(x);
}

}  // namespace

extern "C" {

uint32_t gr_get_pixel(GraphRecord* graph, int32_t x, int32_t y) {
    if (graph == nullptr) return 0u;
    const GraphStorage& storage = *storage_of(graph);
    return inside(storage, x, y) ? storage.pixels[index_of(storage, x, y)] : 0u;
}

void gr_put_pixel(GraphRecord* graph, int32_t x, int32_t y, uint32_t value) {
    if (graph == nullptr) return;
    auto& storage = *reinterpret_cast<GraphStorage*>(graph);
    if (inside(storage, x, y)) storage.pixels[index_of(storage, x, y)] = value;
}

}  // extern "C"
