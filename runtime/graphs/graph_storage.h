// The full graph record shared by the graph libraries. It starts with the
// GraphRecord that modules see; the pixel storage keeps its own size, because
// a module may rewrite the recorded width and height without resizing it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "runtime_services.h"

struct GraphStorage {
    GraphRecord header;
    int32_t storage_width = 0;
    int32_t storage_height = 0;
    std::vector<uint32_t> pixels;
};

static_assert(offsetof(GraphStorage, header) == 0, "modules cast the record to GraphRecord");

// 8192 x 8192, far beyond any picture a script shows. A larger request is
// refused before anything is allocated: under AddressSanitizer an allocation
// beyond the machine's means aborts the process instead of throwing.
inline constexpr int64_t kGraphPixelLimit = int64_t{8192} * 8192;

inline bool graph_size_allowed(int32_t width, int32_t height) {
    return width >= 0 && height >= 0 && int64_t{width} * height <= kGraphPixelLimit;
}

extern "C" {

// Creates or replaces graph (file, graph) with all pixels 0. Null when the
// size is not allowed (graph_size_allowed) or cannot be allocated.
ORVEK_RUNTIME_API GraphRecord* orvgfx_graph_new(int32_t file, int32_t graph, int32_t width, int32_t height);
ORVEK_RUNTIME_API void orvgfx_graphs_clear(void);

}  // extern "C"
