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

extern "C" {

// Creates or replaces graph (file, graph) with all pixels 0. Null when the
// size is negative or cannot be allocated.
ORVEK_RUNTIME_API GraphRecord* orvgfx_graph_new(int32_t file, int32_t graph, int32_t width, int32_t height);
ORVEK_RUNTIME_API void orvgfx_graphs_clear(void);

}  // extern "C"
