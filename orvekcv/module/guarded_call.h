// Nothing may be thrown across the module interface: OpenCV reports rejected
// arguments with cv::Exception, allocations fail with std::bad_alloc, and the
// runtime above us is not C++. Every script function runs its body through
// guarded_call, which turns any exception into the function's failure value.
#pragma once

#include <cstdint>
#include <type_traits>

namespace orvekcv {

// Functions of return-type code 0 and creators of code 2 fail with 0.
inline constexpr int32_t kNoResult = 0;
inline constexpr int32_t kNoHandle = 0;
// Getters fail with -1.
inline constexpr int32_t kGetterFailure = -1;

template <typename Body>
int32_t guarded_call(int32_t failure, Body&& body) noexcept {
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Body>>) {
            body();
            return kNoResult;
        } else {
            return static_cast<int32_t>(body());
        }
    } catch (...) {
        return failure;
    }
}

}  // namespace orvekcv
