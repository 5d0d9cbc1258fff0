// A wait that another thread can cut short. The camera thread waits for
// frames (a file's next frame time, a live camera's next picture, a source
// that comes back); the stop raises the interruption so that no such wait
// outlasts it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace orvekcv {

class Interruption {
public:
    using Clock = std::chrono::steady_clock;

    void raise() {
        {
            std::lock_guard lock(mutex_);
            raised_ = true;
        }
        woken_.notify_all();
    }

    // Makes the interruption ready for another round of waits.
    void clear() {
        std::lock_guard lock(mutex_);
        raised_ = false;
    }

    bool raised() const {
        std::lock_guard lock(mutex_);
        return raised_;
    }

    // True when the deadline came, false when the wait was interrupted.
    bool wait_until(Clock::time_point deadline) {
        std::unique_lock lock(mutex_);
        return !woken_.wait_until(lock, deadline, [this] { return raised_; });
    }

    bool wait_for(Clock::duration duration) { return wait_until(Clock::now() + duration); }

private:
    mutable std::mutex mutex_;
    std::condition_variable woken_;
    bool raised_ = false;
};

}  // namespace orvekcv
