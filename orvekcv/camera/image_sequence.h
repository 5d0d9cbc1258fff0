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
    ImageSequence(std::string prefix, int width, std::string suffix)
        : prefix_(std::move(prefix)), width_(width), suffix_(std::move(suffix)) {}
    std::string file_name(int number) const;
    // The number to read next, starting over when it names no picture.
    bool find_next();
    // The first number of the sequence.
    bool start_over();

    // The pattern around its conversion, "%%" read as "%", and the width the
    // number is zero-padded to.
    std::string prefix_;
    int width_;
    std::string suffix_;
    int next_ = 0;
    cv::Size size_;  // the first picture's, once read
};

}  // namespace orvekcv
