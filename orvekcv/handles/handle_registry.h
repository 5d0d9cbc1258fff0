// Scripts name the module's objects by 32-bit handles, while the objects live
// at 64-bit addresses: the registry maps each handle to its object and kind.
// Handles are positive, never handed out twice while the module is loaded, and
// a lookup with the wrong kind finds nothing, so a stale or mixed-up handle can
// only make a call fail, never reach the wrong object.
//
// The camera thread and the script thread use the registry at once, so every
// operation takes the registry's lock; a lookup hands out shared ownership, so
// an object found by one thread outlives its destruction by the other.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace orvekcv {

// The camera thread's own camera, tracker, images and face rectangle are
// registered under a kind of their own: scripts see their numbers (the
// thread's start line prints them), but no script function looks that kind
// up, so a guessed handle fails as one of the wrong kind would, instead of
// racing the thread on its objects.
enum class HandleKind : uint8_t { Color, Rect, Image, Tracker, Camera, HeldByCameraThread };

class HandleRegistry {
public:
    HandleRegistry() = default;
    HandleRegistry(const HandleRegistry&) = delete;
    HandleRegistry& operator=(const HandleRegistry&) = delete;

    // The new handle, or 0 when no handle is left or no memory for the entry.
    int32_t add(HandleKind kind, std::shared_ptr<void> object) noexcept;

    // Null for 0, an unknown or released handle, or a handle of another kind.
    std::shared_ptr<void> find(HandleKind kind, int32_t handle) const;

    template <typename T>
    std::shared_ptr<T> find_as(HandleKind kind, int32_t handle) const {
        return std::static_pointer_cast<T>(find(kind, handle));
    }

    // Drops the registry's ownership; false when the handle names nothing of that kind.
    bool remove(HandleKind kind, int32_t handle);

    size_t size() const;

private:
    struct Entry {
        HandleKind kind;
        std::shared_ptr<void> object;
    };

    mutable std::mutex mutex_;
    std::map<int32_t, Entry> entries_;
    int32_t last_handle_ = 0;
};

// The module's one registry. It is destroyed when the module is unloaded (or
// the process ends), and with it every object that scripts never released:
// colours, rectangles and images alike.
HandleRegistry& handle_registry();

}  // namespace orvekcv
