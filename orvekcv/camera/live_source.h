// A live source (device, network camera, GStreamer pipeline) read by a grab
// thread of its own that keeps only the newest frame: a pass slower than the
// camera works on the picture of now, not on one that waited in a queue of
// the driver or the network, and the frame a pass gets is at most one frame
// interval old.
//
// The grab thread owns the capture. Releasing the source does not wait for a
// read in progress (a network camera that stopped answering holds one for
// seconds): the thread is left behind to finish it and release the capture.
#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <variant>

#include "camera/camera_source.h"
#include "camera/frame_source.h"

namespace orvekcv {

class LiveSource : public FrameSource {
public:
    // The source, or Camera::kNoCamera or kNoFirstFrame. The first
    // frame is read here, before any thread exists.
    static std::variant<std::unique_ptr<LiveSource>, int32_t> open(const CameraSource& source, cv::Mat& first_frame);
    ~LiveSource() override;

    bool next_frame(cv::Mat& frame, FrameClock::time_point& delivered) override;
    void request_size(int32_t width, int32_t height) override;
    cv::Size size() const override { return size_; }
    void interrupt() override;

    struct Feed;

private:
    explicit LiveSource(std::shared_ptr<Feed> feed) : feed_(std::move(feed)) {}
    void start_grabbing();
    void stop_grabbing();
    void read_size(const cv::Mat& frame);

    std::shared_ptr<Feed> feed_;
    std::thread grabber_;
    std::shared_ptr<std::atomic<bool>> grabber_finished_;
    uint64_t taken_ = 0;  // the number of the last frame handed out
    cv::Size size_;
};

}  // namespace orvekcv
