// A numbered image sequence ("frame_%03d.png") read picture by picture with
// our own decoder calls, so that a picture of another size than the first
// (the camera's size) is scaled to it before anyone sees it: a decoder told
// that the stream's size is fixed would write past its buffers.
#pragma once

#include <memory>
#include <string>

#include "camera/file_frames.h"

namespace orvekcv {

// One integer conversion, "%d" or "%<width>d" (zero-padded), and no other
// "%" than "%%".
bool is_sequence_pattern(const std::string& name);

class ImageSequence : public FileFrames {
public:
    // Null when no picture numbered 0 to 4 exists.
    static std::unique_ptr<ImageSequence> open(const std::string& pattern);

    bool read(cv::Mat& frame) override;
    bool skip() override;
    double recorded_rate() const override { return 0.0; }

private:
    explicit ImageSequence(std::string pattern) : pattern_(std::move(pattern)) {}
    std::string file_name(int number) const;
    // The number to read next, starting over when it names no picture.
    bool find_next();
    // The first number of the sequence.
    bool start_over();

    std::string pattern_;
    int next_ = 0;
    cv::Size size_;  // the first picture's, once read
};

}  // namespace orvekcv
