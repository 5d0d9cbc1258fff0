/*
 * Delivers a file's frames on a frame clock. next_frame turns the time since start_ into the
 * number of the frame now due, then waits for the next frame if the reader is early, skips the
 * missed frames if it is late, or restarts the clock if it is over a second behind.
 */
#include "camera/paced_file_source.h"

#include <cmath>
#include <utility>

#include "camera/camera_source.h"

namespace orvekcv {

namespace {

// A reader more than this late (a script that paused) starts the clock over
// rather than having a second's worth of frames decoded only to be skipped.
constexpr double kLongestCatchUpSeconds = 1.0;

}  // namespace

double file_camera_rate(const FileFrames& frames) {
    if (auto setting = file_camera_rate_setting()) return *setting;
    return frames.recorded_rate() > 0.0 ? frames.recorded_rate() : kDefaultFileRate;
}

PacedFileSource::PacedFileSource(std::unique_ptr<Interruption> interruption, std::unique_ptr<FileFrames> frames,
                                 double rate, cv::Size size, FrameClock::time_point first_delivered)
    : interruption_(std::move(interruption)),
      frames_(std::move(frames)),
      rate_(rate),
      size_(size),
      start_(first_delivered) {}

FrameClock::time_point PacedFileSource::due_time(long long frame) const {
    return start_ + std::chrono::duration_cast<FrameClock::duration>(std::chrono::duration<double>(frame / rate_));
}

bool PacedFileSource::next_frame(cv::Mat& frame, FrameClock::time_point& delivered) {
    if (interruption_->raised()) return false;
    if (rate_ <= 0.0) {
        if (!frames_->read(frame)) return false;
        delivered = FrameClock::now();
        return true;
    }
    const auto now = FrameClock::now();
    const double since_start = std::chrono::duration<double>(now - start_).count();
    // At 30 frames a second, 0.1 s after start gives due = floor(3.0) = 3; with delivered_ at 1,
    // frame 2 is skipped and frame 3 is read.
    long long due = static_cast<long long>(std::floor(since_start * rate_));
    if (due <= delivered_) {
        // Early: the next frame, at its time.
        due = delivered_ + 1;
        if (!interruption_->wait_until(due_time(due))) return false;
    } else if (static_cast<double>(due - delivered_) > kLongestCatchUpSeconds * rate_) {
        start_ = now;
        delivered_ = due = 0;
    } else {
        for (long long missed = delivered_ + 1; missed < due; ++missed) {
            if (!frames_->skip()) break;
        }
    }
    if (!frames_->read(frame)) return false;
    delivered_ = due;
    // The timestamp is the frame's due time rather than the time of reading, so consecutive
    // timestamps stay exactly 1/rate apart even when reads run late.
    delivered = due_time(due);
    return true;
}

}  // namespace orvekcv
