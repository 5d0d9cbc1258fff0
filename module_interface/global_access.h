// Module globals live in the runtime's storage; module threads and scripts
// touch them at the same time, so every access goes through the address in the
// fixup row as one relaxed 32-bit load or store.
#pragma once

#include <atomic>
#include <cstdint>

#include "module_descriptor.h"

namespace orvek {

inline int32_t global_load(const GlobalFixup& row) {
    if (row.address == nullptr) return 0;
    return std::atomic_ref<int32_t>(*row.address).load(std::memory_order_relaxed);
}

inline void global_store(const GlobalFixup& row, int32_t value) {
    if (row.address == nullptr) return;
    std::atomic_ref<int32_t>(*row.address).store(value, std::memory_order_relaxed);
}

}  // namespace orvek
