#include "handles/handle_registry.h"

#include <limits>
#include <utility>

namespace orvekcv {

int32_t HandleRegistry::add(HandleKind kind, std::shared_ptr<void> object) noexcept {
    if (object == nullptr) return 0;
    try {
        std::lock_guard lock(mutex_);
        // Once the last positive id is spent, creation fails for good rather
        // than wrapping around to ids that scripts may still hold.
        if (last_handle_ == std::numeric_limits<int32_t>::max()) return 0;
        const int32_t handle = last_handle_ + 1;
        entries_.emplace(handle, Entry{kind, std::move(object)});
        last_handle_ = handle;
        return handle;
    } catch (...) {
        return 0;
    }
}

std::shared_ptr<void> HandleRegistry::find(HandleKind kind, int32_t handle) const {
    if (handle <= 0) return nullptr;
    std::lock_guard lock(mutex_);
    auto it = entries_.find(handle);
    if (it == entries_.end() || it->second.kind != kind) return nullptr;
    return it->second.object;
}

bool HandleRegistry::remove(HandleKind kind, int32_t handle) {
    std::shared_ptr<void> leaving;  // released after the lock, outside the map
    {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(handle);
        if (it == entries_.end() || it->second.kind != kind) return false;
        leaving = std::move(it->second.object);
        entries_.erase(it);
    }
    return true;
}

size_t HandleRegistry::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

HandleRegistry& handle_registry() {
    static HandleRegistry registry;
    return registry;
}

}  // namespace orvekcv
