// A module-wide place for one COM object: it owns one reference or none.
#pragma once

namespace voicecom {

template <typename Interface>
class ComHolder {
public:
    constexpr ComHolder() = default;
    ~ComHolder() { reset(); }
    ComHolder(const ComHolder&) = delete;
    ComHolder& operator=(const ComHolder&) = delete;

    Interface* get() const { return object_; }
    Interface* operator->() const { return object_; }
    bool empty() const { return object_ == nullptr; }
    // For a call that hands out a new reference; whatever was held is released first.
    Interface** receive() {
        reset();
        return &object_;
    }
    // Holds `object` with a reference of its own.
    void hold_copy(Interface* object) {
        if (object != nullptr) object->AddRef();
        reset();
        object_ = object;
    }
    void reset() {
        if (Interface* leaving = object_) {
            object_ = nullptr;
            leaving->Release();
        }
    }

private:
    Interface* object_ = nullptr;
};

}  // namespace voicecom
