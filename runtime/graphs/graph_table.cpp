/*
 * Keeps every graph in one process-wide map keyed by (file, graph), behind a mutex, and hands out
 * pointers to the GraphRecord at the start of each GraphStorage. Such a pointer lives only until
 * its key is replaced by orvgfx_graph_new or the table is cleared, since both destroy the old
 * storage; bitmap_get answers null for a key not in the map.
 */
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

#include "graph_storage.h"

namespace {

struct GraphTable {
    std::mutex mutex;
    std::map<std::pair<int32_t, int32_t>, std::unique_ptr<GraphStorage>> graphs;
};

GraphTable& table() {
    static GraphTable* instance = new GraphTable();  // outlives module unloads at exit
    return *instance;
}

}  // namespace

extern "C" {

GraphRecord* bitmap_get(int32_t file, int32_t graph) {
    GraphTable& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.graphs.find({file, graph});
    return it == t.graphs.end() ? nullptr : &it->second->header;
}

GraphRecord* orvgfx_graph_new(int32_t file, int32_t graph, int32_t width, int32_t height) {
    if (!graph_size_allowed(width, height)) return nullptr;
    try {
        auto storage = std::make_unique<GraphStorage>();
        storage->header = GraphRecord{width, height};
        storage->storage_width = width;
        storage->storage_height = height;
        // graph_size_allowed has already capped width times height at 8192 x 8192, so this product
        // cannot overflow; the catch blocks below turn an allocation failure into a null return.
        storage->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
        GraphTable& t = table();
        std::lock_guard lock(t.mutex);
        // The storage is built before the lock is taken, so the lock covers only the swap;
        // replacing an existing key frees the old graph and leaves any pointer handed out for it
        // dangling.
        auto& slot = t.graphs[{file, graph}];
        slot = std::move(storage);
        return &slot->header;
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::length_error&) {
        return nullptr;
    }
}

void orvgfx_graphs_clear(void) {
    GraphTable& t = table();
    std::lock_guard lock(t.mutex);
    t.graphs.clear();
}

}  // extern "C"
