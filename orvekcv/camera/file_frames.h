// The frames of a file that stands in for a camera, in order; at the end the
// file starts over, as a camera that never runs dry.
#pragma once

#include <opencv2/core.hpp>

namespace orvekcv {

class FileFrames {
public:
    virtual ~FileFrames() = default;

    // The next frame; false when none could be had this time.
    virtual bool read(cv::Mat& frame) = 0;
    // Passes over the next frame, as cheaply as the format allows.
    virtual bool skip() = 0;
    // Frames per second as recorded; 0 when the file does not say.
    virtual double recorded_rate() const = 0;
};

}  // namespace orvekcv
