// ORVEK_SPEECH_INPUT: a 16 kHz mono 16-bit WAV, or raw PCM of that format,
// from a file or a FIFO. It is read once as fast as it comes (a FIFO's writer
// sets the pace), then the input is silence at the real rate, as a quiet
// microphone would be.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <limits>

#include "audio_input.h"
#include "wav_format.h"

namespace orvek::speech {

namespace {

inline constexpr size_t kSilenceChunk = kRecognizerRate / 50;  // 20 ms

class FileInput final : public AudioInput {
public:
    FileInput(int fd, int wake_read, int wake_write, bool header_pending, std::string path)
        : fd_(fd), wake_read_(wake_read), wake_write_(wake_write), header_pending_(header_pending),
          path_(std::move(path)) {}

    ~FileInput() override {
        if (fd_ >= 0) ::close(fd_);
        ::close(wake_read_);
        ::close(wake_write_);
    }

    // A regular file's header is read at once, so that a wrong format fails the open.
    bool take_header(std::string& error) {
        header_pending_ = false;
        if (!check_header()) {
            error = "ORVEK_SPEECH_INPUT: " + path_ + " is not a 16 kHz mono 16-bit WAV";
            return false;
        }
        return true;
    }

    size_t read(int16_t* samples, size_t count) override {
        if (count == 0 || interrupted_) return 0;
        if (header_pending_) {
            header_pending_ = false;
            if (!check_header()) {
                std::fprintf(stderr, "ORVEK_SPEECH_INPUT: %s is not a 16 kHz mono 16-bit WAV; hearing silence\n",
                             path_.c_str());
                close_source();
            }
        }
        if (fd_ >= 0) {
            const size_t got = read_source(samples, count);
            if (got > 0 || interrupted_) return got;
        }
        return silence(samples, count);
    }

    void interrupt() override {
        interrupted_ = true;
        const char byte = 1;
        [[maybe_unused]] ssize_t written = ::write(wake_write_, &byte, 1);
    }

private:
    // Waits for the source or the wake pipe; false when woken or at the end.
    bool wait_readable() {
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_read_, POLLIN, 0}};
        while (::poll(fds, 2, -1) < 0) {
            if (errno != EINTR) return false;
        }
        return !interrupted_ && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    }

    // Reads up to `bytes`; 0 at the end of the source.
    size_t read_bytes(void* buffer, size_t bytes) {
        for (;;) {
            if (!wait_readable()) return 0;
            const ssize_t got = ::read(fd_, buffer, bytes);
            if (got > 0) return static_cast<size_t>(got);
            if (got == 0) return 0;
            if (errno != EINTR && errno != EAGAIN) return 0;
        }
    }

    bool read_exact(void* buffer, size_t bytes) {
        auto* out = static_cast<char*>(buffer);
        while (bytes > 0) {
            const size_t got = read_bytes(out, bytes);
            if (got == 0) return false;
            out += got;
            bytes -= got;
        }
        return true;
    }

    // Looks at the first bytes: a WAV header is checked and skipped; anything
    // else is raw PCM whose first bytes are kept for the first read.
    bool check_header() {
        char start[4];
        if (!read_exact(start, sizeof start)) return true;  // empty: silence
        if (std::memcmp(start, "RIFF", 4) != 0) {
            pending_.assign(start, sizeof start);
            return true;
        }
        bool first = true;
        WavFormat format;
        const bool ok = read_wav_header(
            [&](void* buffer, size_t bytes) {
                if (first) {  // give the RIFF tag back to the parser
                    first = false;
                    std::memcpy(buffer, start, 4);
                    return read_exact(static_cast<char*>(buffer) + 4, bytes - 4);
                }
                return read_exact(buffer, bytes);
            },
            format);
        // What follows the data is no sound; 0, like kWavDataToEnd, is what a
        // writer that could not go back to its header leaves there.
        if (format.data_bytes != kWavDataToEnd && format.data_bytes != 0) unread_ = format.data_bytes;
        return ok && format.channels == 1 && format.rate == kRecognizerRate && format.bits == 16;
    }

    size_t read_source(int16_t* samples, size_t count) {
        auto* out = reinterpret_cast<char*>(samples);
        const size_t wanted = count * 2;
        size_t have = std::min(pending_.size(), wanted);
        std::memcpy(out, pending_.data(), have);
        pending_.erase(0, have);
        if (have < wanted) {
            const size_t room = static_cast<size_t>(std::min<uint64_t>(wanted - have, unread_));
            const size_t got = room > 0 ? read_bytes(out + have, room) : 0;
            if (got == 0 && !interrupted_) close_source();
            unread_ -= got;
            have += got;
        }
        if (have % 2 != 0) {  // keep half a sample for the next read
            pending_.assign(out + have - 1, 1);
            --have;
        }
        return have / 2;
    }

    void close_source() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    // Silence at the real rate: the wake pipe is the clock, so that an
    // interrupt ends the wait.
    size_t silence(int16_t* samples, size_t count) {
        count = std::min(count, kSilenceChunk);
        const auto now = std::chrono::steady_clock::now();
        if (next_silence_ == std::chrono::steady_clock::time_point{} ||
            next_silence_ < now - std::chrono::milliseconds(200)) {
            next_silence_ = now;  // starting, or far behind after a pause
        }
        next_silence_ += std::chrono::microseconds(count * 1000000 / kRecognizerRate);
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next_silence_ - now).count();
        if (wait > 0) {
            pollfd wake = {wake_read_, POLLIN, 0};
            ::poll(&wake, 1, static_cast<int>(wait));
        }
        if (interrupted_) return 0;
        std::memset(samples, 0, count * 2);
        return count;
    }

    int fd_;
    int wake_read_;
    int wake_write_;
    bool header_pending_;
    std::string path_;
    std::string pending_;
    uint64_t unread_ = std::numeric_limits<uint64_t>::max();  // bytes of sound left in the source
    std::atomic<bool> interrupted_{false};
    std::chrono::steady_clock::time_point next_silence_{};
};

}  // namespace

std::unique_ptr<AudioInput> open_file_input(const std::string& path, std::string& error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = "ORVEK_SPEECH_INPUT: cannot open " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    if (S_ISDIR(info.st_mode)) {
        error = "ORVEK_SPEECH_INPUT: " + path + " is a folder, not a file";
        return nullptr;
    }
    const bool fifo = S_ISFIFO(info.st_mode);
    // A FIFO is opened without waiting for its writer; poll waits for it later.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (fifo ? O_NONBLOCK : 0));
    if (fd < 0) {
        error = "ORVEK_SPEECH_INPUT: cannot open " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC) != 0) {
        ::close(fd);
        error = std::string("ORVEK_SPEECH_INPUT: ") + std::strerror(errno);
        return nullptr;
    }
    auto input = std::make_unique<FileInput>(fd, wake[0], wake[1], fifo, path);
    if (!fifo && !input->take_header(error)) return nullptr;
    return input;
}

}  // namespace orvek::speech
