#include "camera/left_behind_threads.h"

#include <dlfcn.h>

#include <chrono>
#include <mutex>
#include <utility>
#include <vector>

namespace orvekcv {

namespace {

// How long the module's unloading waits for a left-behind read to end. FFmpeg
// reads end within their timeout; a GStreamer pipeline has none, and one that
// never delivers again is given up on.
constexpr auto kLongestWaitAtUnload = std::chrono::seconds(10);

struct LeftBehind {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
};

// Keeps this module mapped for the rest of the process: a thread that could
// not be joined may still come back into our code.
void stay_loaded() {
    Dl_info self{};
    if (::dladdr(reinterpret_cast<void*>(&stay_loaded), &self) != 0 && self.dli_fname != nullptr) {
        ::dlopen(self.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

class LeftBehindThreads {
public:
    void add(LeftBehind left) {
        std::lock_guard lock(mutex_);
        threads_.push_back(std::move(left));
    }

    void join_finished() {
        std::vector<LeftBehind> done;
        {
            std::lock_guard lock(mutex_);
            for (auto it = threads_.begin(); it != threads_.end();) {
                if (it->finished->load()) {
                    done.push_back(std::move(*it));
                    it = threads_.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (LeftBehind& left : done) left.thread.join();
    }

    ~LeftBehindThreads() {
        const auto deadline = std::chrono::steady_clock::now() + kLongestWaitAtUnload;
        for (LeftBehind& left : threads_) {
            while (!left.finished->load() && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (left.finished->load()) {
                left.thread.join();
            } else {
                stay_loaded();
                left.thread.detach();
            }
        }
    }

private:
    std::mutex mutex_;
    std::vector<LeftBehind> threads_;
};

// At namespace scope, so that it is made when the module is loaded and
// destroyed after the function-local statics that release cameras (the
// handle registry, the camera thread's state), which are made later.
LeftBehindThreads g_left_behind;

LeftBehindThreads& left_behind_threads() { return g_left_behind; }

}  // namespace

void leave_behind(std::thread thread, std::shared_ptr<std::atomic<bool>> finished) {
    left_behind_threads().join_finished();
    left_behind_threads().add({std::move(thread), std::move(finished)});
}

}  // namespace orvekcv
