#include "camera/video_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <vector>

namespace orvekcv {

namespace {

// Longest wait for a FIFO's writer to write, and for FFmpeg's reads of it.
// Short: every one of them is a wait that a stop must sit out.
constexpr int kFifoWaitMs = 500;
constexpr int kFifoPollSliceMs = 50;

bool is_fifo(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// Waits until the FIFO has data or the writer has gone, at most kFifoWaitMs,
// in slices so that an interruption ends it early.
bool wait_for_fifo_data(int fd, Interruption& interruption) {
    for (int waited = 0; waited < kFifoWaitMs; waited += kFifoPollSliceMs) {
        if (interruption.raised()) return false;
        pollfd request{fd, POLLIN, 0};
        const int ready = ::poll(&request, 1, kFifoPollSliceMs);
        if (ready > 0) return (request.revents & POLLIN) != 0;
        if (ready < 0 && errno != EINTR) return false;
    }
    return false;
}

}  // namespace

std::unique_ptr<VideoFile> VideoFile::open(const std::string& path, Interruption& interruption) {
    std::unique_ptr<VideoFile> file(new VideoFile(path, interruption));
    if (!file->reopen()) return nullptr;
    const double rate = file->capture_.get(cv::CAP_PROP_FPS);
    file->recorded_rate_ = std::isfinite(rate) && rate > 0.0 ? rate : 0.0;
    return file;
}

VideoFile::~VideoFile() { close(); }

void VideoFile::close() {
    capture_.release();
    if (fifo_ >= 0) ::close(fifo_);
    fifo_ = -1;
}

// Reopening works for every container, where seeking back does not.
bool VideoFile::reopen() {
    close();
    if (!is_fifo(path_)) return capture_.open(path_, cv::CAP_FFMPEG) && capture_.isOpened();
    // A blocking open of a FIFO waits for a writer for ever.
    fifo_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fifo_ < 0) return false;
    if (!wait_for_fifo_data(fifo_, interruption_)) return false;
    const std::vector<int> timeouts = {cv::CAP_PROP_OPEN_TIMEOUT_MSEC, kFifoWaitMs, cv::CAP_PROP_READ_TIMEOUT_MSEC,
                                       kFifoWaitMs};
    return capture_.open("pipe:" + std::to_string(fifo_), cv::CAP_FFMPEG, timeouts) && capture_.isOpened();
}

bool VideoFile::read(cv::Mat& frame) {
    if (capture_.isOpened() && capture_.read(frame) && !frame.empty()) return true;
    return reopen() && capture_.read(frame) && !frame.empty();
}

bool VideoFile::skip() {
    if (capture_.isOpened() && capture_.grab()) return true;
    return reopen() && capture_.grab();
}

}  // namespace orvekcv
