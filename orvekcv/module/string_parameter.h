// An 'S' parameter arrives with one use that the function must give up with
// string_discard exactly once, after its last read, whatever path it takes.
#pragma once

#include <string>

#include "runtime_services.h"

namespace orvekcv {

// Copies the text and gives the use up. Call it first thing in a function, so
// that no early return or exception can skip the discard; the discard runs as
// the helper returns, after the copy is complete (or failed).
inline std::string take_string_parameter(StringId id) {
    struct Discard {
        StringId id;
        ~Discard() { string_discard(id); }
    } discard{id};
    const char* text = string_get(id);
    return std::string(text != nullptr ? text : "");
}

}  // namespace orvekcv
