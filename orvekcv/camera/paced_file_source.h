// A file standing in for a camera delivers its frames at a camera's pace:
// frame k is due k frame intervals after the first. A reader that comes
// early waits for the next frame; one that comes late gets the frame that is
// due, the ones it missed being skipped, as a live camera would have shown
// them to nobody. A rate of 0 delivers every frame as fast as it decodes.
#pragma once

#include <memory>

#include "camera/file_frames.h"
#include "camera/frame_source.h"
#include "camera/interruption.h"

namespace orvekcv {

// Image sequences and videos that do not give their rate.
inline constexpr double kDefaultFileRate = 30.0;

class PacedFileSource : public FrameSource {
public:
    // `frames` must already have given the first frame, which was delivered
    // at `first_delivered`; `interruption` is the one `frames` waits on.
    PacedFileSource(std::unique_ptr<Interruption> interruption, std::unique_ptr<FileFrames> frames, double rate,
                    cv::Size size, FrameClock::time_point first_delivered);

    bool next_frame(cv::Mat& frame, FrameClock::time_point& delivered) override;
    cv::Size size() const override { return size_; }
    void interrupt() override { interruption_->raise(); }

private:
    FrameClock::time_point due_time(long long frame) const;

    std::unique_ptr<Interruption> interruption_;
    std::unique_ptr<FileFrames> frames_;
    double rate_;
    cv::Size size_;
    FrameClock::time_point start_;  // when frame 0 was due
    long long delivered_ = 0;       // the number of the last frame delivered
};

// The rate a file plays at: ORVEK_CAMERA_FPS when set, else its recorded
// rate, else kDefaultFileRate.
double file_camera_rate(const FileFrames& frames);

}  // namespace orvekcv
