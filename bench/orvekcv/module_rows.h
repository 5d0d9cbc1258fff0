// Calls into the module's function table the way the runtime does, for the
// benchmarks that link the module's objects.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "module_descriptor.h"
#include "runtime_services.h"

extern "C" FunctionEntry orvekcv_functions_exports[];

namespace orvekcv::bench {

// The row called `name` with `args` in its slots; a missing row ends the run.
inline int32_t call(std::string_view name, std::vector<int32_t> args) {
    for (const FunctionEntry* row = orvekcv_functions_exports; row->name != nullptr; ++row) {
        if (name == row->name) return row->entry(nullptr, args.empty() ? nullptr : args.data());
    }
    std::fprintf(stderr, "no row %.*s\n", static_cast<int>(name.size()), name.data());
    std::exit(1);
}

// As `call`, with a new string of `text` in slot `slot`, holding one use.
inline int32_t call_with_name(std::string_view name, std::vector<int32_t> args, size_t slot, const std::string& text) {
    const StringId id = string_new(text.c_str());
    string_use(id);
    args[slot] = id;
    return call(name, args);
}

// Google Benchmark's rates divide by the CPU time of the timing thread, which
// sleeps while the camera thread works; rates are worked out from this instead.
inline double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace orvekcv::bench
