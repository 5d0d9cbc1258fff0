// What a camera reads its pictures from: a device, a network camera or a
// GStreamer pipeline (live sources), or a video file or image sequence that
// stands in for a camera and delivers its frames at their own rate.
#pragma once

#include <chrono>
#include <cstdint>

#include <opencv2/core.hpp>

namespace orvekcv {

using FrameClock = std::chrono::steady_clock;

class FrameSource {
public:
    virtual ~FrameSource() = default;

    // The next frame, as decoded, and the moment the source delivered it.
    // False when no frame came (the source is gone, timed out, or the wait
    // was interrupted).
    virtual bool next_frame(cv::Mat& frame, FrameClock::time_point& delivered) = 0;

    // Only devices take a size; other sources keep their own.
    virtual void request_size(int32_t /*width*/, int32_t /*height*/) {}
    virtual cv::Size size() const = 0;

    // Cuts every present and later wait short: next_frame then returns at
    // once. Safe from another thread.
    virtual void interrupt() = 0;
};

}  // namespace orvekcv
