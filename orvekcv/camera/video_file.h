// A video file read through FFmpeg. A FIFO is opened here, non-blocking, and
// handed to FFmpeg by its descriptor with short open and read timeouts: a
// FIFO without a writer, or with a writer that writes nothing, then costs a
// bounded wait instead of a read that no stop could end.
#pragma once

#include <memory>
#include <string>

#include <opencv2/videoio.hpp>

#include "camera/file_frames.h"
#include "camera/interruption.h"

namespace orvekcv {

class VideoFile : public FileFrames {
public:
    // Null when FFmpeg cannot open the file. `interruption` (which must
    // outlive the file) ends the wait for a FIFO's writer.
    static std::unique_ptr<VideoFile> open(const std::string& path, Interruption& interruption);
    ~VideoFile() override;

    bool read(cv::Mat& frame) override;
    bool skip() override;
    double recorded_rate() const override { return recorded_rate_; }

private:
    VideoFile(std::string path, Interruption& interruption) : path_(std::move(path)), interruption_(interruption) {}
    bool reopen();
    void close();

    std::string path_;
    Interruption& interruption_;
    cv::VideoCapture capture_;
    int fifo_ = -1;  // our descriptor of a FIFO, which FFmpeg reads but does not close
    double recorded_rate_ = 0.0;
};

}  // namespace orvekcv
