// Services of the Orvek runtime that modules call back into: the string table
// (liborvrtm) and the graphs (liborvgfx, liborvblit).
#pragma once

#include <cstdint>

#define ORVEK_RUNTIME_API __attribute__((visibility("default")))

extern "C" {

typedef int32_t StringId;

// The start of every graph record. The runtime's record carries more after
// these two fields; modules touch only width and height.
struct GraphRecord {
    int32_t width;
    int32_t height;
};

// Readable until the caller's string_discard of that id. Unknown ids give "".
ORVEK_RUNTIME_API const char* string_get(StringId id);
// Gives up one use; the string is freed when no use is left.
ORVEK_RUNTIME_API void string_discard(StringId id);
// The runtime keeps its own copy of the text. The new string has no use yet.
ORVEK_RUNTIME_API StringId string_new(const char* text);
ORVEK_RUNTIME_API void string_concat(StringId id, const char* text);
ORVEK_RUNTIME_API void string_use(StringId id);

// Null when the file holds no such graph.
ORVEK_RUNTIME_API GraphRecord* bitmap_get(int32_t file, int32_t graph);

// Pixels are 0xAARRGGBB; coordinates outside the graph's storage are ignored
// (a read there gives 0).
ORVEK_RUNTIME_API uint32_t gr_get_pixel(GraphRecord* graph, int32_t x, int32_t y);
ORVEK_RUNTIME_API void gr_put_pixel(GraphRecord* graph, int32_t x, int32_t y, uint32_t pixel);

}  // extern "C"
