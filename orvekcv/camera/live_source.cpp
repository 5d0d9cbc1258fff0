#include "camera/live_source.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <utility>

#include <opencv2/videoio.hpp>

#include "camera/camera.h"
#include "camera/left_behind_threads.h"
#include "camera/live_capture_opening.h"

namespace orvekcv {

namespace {

using namespace std::chrono_literals;

// How long a reader waits for a new frame before it reports none.
constexpr auto kLongestFrameWait = 2s;
// How long a release waits for the grab thread before leaving it behind.
constexpr auto kGrabberGrace = 100ms;
// After a failed read, the capture is opened again after a wait that starts
// short and doubles up to the longest.
constexpr auto kFirstReopenWait = 20ms;
constexpr auto kLongestReopenWait = 640ms;

// A property value truncated toward zero; values beyond int32 (or NaN) are
// no size, and a cast of them would be undefined.
int32_t truncated(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) return -1;
    return static_cast<int32_t>(std::trunc(value));
}

}  // namespace

// What the grab thread and the source share. The capture belongs to the
// grab thread while it runs, and to the source otherwise.
struct LiveSource::Feed {
    CameraSource source;
    cv::VideoCapture capture;
    int32_t requested_width = 0;  // 0: no size asked for
    int32_t requested_height = 0;

    std::mutex mutex;
    std::condition_variable changed;
    cv::Mat newest;
    uint64_t number = 0;  // of the newest frame; 0 before the first
    FrameClock::time_point delivered;
    bool stop = false;         // the grab thread is no longer wanted
    bool interrupted = false;  // readers no longer wait

    bool reopen() {
        capture.release();
        if (!open_live_capture(capture, source)) return false;
        if (requested_width > 0) request_live_size(capture, source, requested_width, requested_height);
        return true;
    }
};

namespace {

// The grab thread: reads frame after frame and keeps the newest.
void grab_frames(std::shared_ptr<LiveSource::Feed> feed, std::shared_ptr<std::atomic<bool>> finished) {
    cv::Mat frame;
    std::chrono::milliseconds reopen_wait = kFirstReopenWait;
    while (true) {
        const bool read = feed->capture.isOpened() && feed->capture.read(frame) && !frame.empty();
        std::unique_lock lock(feed->mutex);
        if (feed->stop) break;
        if (read) {
            cv::swap(feed->newest, frame);
            ++feed->number;
            feed->delivered = FrameClock::now();
            lock.unlock();
            feed->changed.notify_all();
            reopen_wait = kFirstReopenWait;
            continue;
        }
        // The source went away or timed out: open it again, after a wait.
        if (feed->changed.wait_for(lock, reopen_wait, [&] { return feed->stop; })) break;
        lock.unlock();
        reopen_wait = std::min(reopen_wait * 2, kLongestReopenWait);
        feed->reopen();
    }
    // The capture goes with the last owner of the feed, here when the source
    // is gone already.
    feed.reset();
    finished->store(true);
}

}  // namespace

std::variant<std::unique_ptr<LiveSource>, int32_t> LiveSource::open(const CameraSource& source, cv::Mat& first_frame) {
    auto feed = std::make_shared<Feed>();
    feed->source = source;
    if (!open_live_capture(feed->capture, source)) return Camera::kNoCamera;
    if (!feed->capture.read(first_frame) || first_frame.empty()) return Camera::kNoFirstFrame;
    std::unique_ptr<LiveSource> live(new LiveSource(std::move(feed)));
    live->read_size(first_frame);
    return live;
}

LiveSource::~LiveSource() {
    {
        std::lock_guard lock(feed_->mutex);
        feed_->stop = true;
        feed_->interrupted = true;
    }
    feed_->changed.notify_all();
    if (!grabber_.joinable()) return;
    const auto deadline = FrameClock::now() + kGrabberGrace;
    while (!grabber_finished_->load() && FrameClock::now() < deadline) std::this_thread::sleep_for(5ms);
    feed_.reset();
    if (grabber_finished_->load()) {
        grabber_.join();
    } else {
        leave_behind(std::move(grabber_), grabber_finished_);
    }
}

// The size in force: what a device reports, else the frames' own.
void LiveSource::read_size(const cv::Mat& frame) {
    const int32_t width = truncated(feed_->capture.get(cv::CAP_PROP_FRAME_WIDTH));
    const int32_t height = truncated(feed_->capture.get(cv::CAP_PROP_FRAME_HEIGHT));
    size_ = width > 0 && height > 0 ? cv::Size(width, height) : frame.size();
}

void LiveSource::start_grabbing() {
    {
        std::lock_guard lock(feed_->mutex);
        feed_->stop = false;
    }
    grabber_finished_ = std::make_shared<std::atomic<bool>>(false);
    grabber_ = std::thread(grab_frames, feed_, grabber_finished_);
}

// Waits for the read in progress: a size request must not change the capture
// under the grab thread.
void LiveSource::stop_grabbing() {
    if (!grabber_.joinable()) return;
    {
        std::lock_guard lock(feed_->mutex);
        feed_->stop = true;
    }
    feed_->changed.notify_all();
    grabber_.join();
}

void LiveSource::request_size(int32_t width, int32_t height) {
    if (feed_->source.kind != CameraSource::Kind::Device) return;
    stop_grabbing();
    feed_->requested_width = width;
    feed_->requested_height = height;
    request_live_size(feed_->capture, feed_->source, width, height);
    read_size(cv::Mat());
}

bool LiveSource::next_frame(cv::Mat& frame, FrameClock::time_point& delivered) {
    if (!grabber_.joinable()) start_grabbing();
    std::unique_lock lock(feed_->mutex);
    const bool fresh = feed_->changed.wait_for(lock, kLongestFrameWait,
                                               [&] { return feed_->interrupted || feed_->number > taken_; });
    if (!fresh || feed_->interrupted) return false;
    cv::swap(frame, feed_->newest);
    taken_ = feed_->number;
    delivered = feed_->delivered;
    return true;
}

void LiveSource::interrupt() {
    {
        std::lock_guard lock(feed_->mutex);
        feed_->interrupted = true;
    }
    feed_->changed.notify_all();
}

}  // namespace orvekcv
