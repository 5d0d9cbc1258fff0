// Reference counting shared by the speech objects: one reference at birth,
// deleted when the last goes.
#pragma once

#include <atomic>

#include "com.h"

namespace orvek::speech {

template <typename Interface>
class RefCounted : public Interface {
public:
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

private:
    std::atomic<ULONG> references_{1};
};

}  // namespace orvek::speech
