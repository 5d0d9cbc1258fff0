#include "audio_output.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "wav_format.h"

namespace orvek::speech {

namespace {

class WavFileOutput final : public AudioOutput {
public:
    explicit WavFileOutput(std::string path) : path_(std::move(path)) {}

    void play(const std::vector<int16_t>& samples, int rate) override {
        const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            std::fprintf(stderr, "ORVEK_SPEECH_OUTPUT: cannot open %s: %s\n", path_.c_str(), std::strerror(errno));
            return;
        }
        // Other processes may append to the same file: without the lock, two
        // of them read the same size and one header ends up disagreeing with the data.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        append(fd, samples, rate);
        if (::close(fd) != 0) report_write_error();  // the lock ends with the descriptor
    }

private:
    void append(int fd, const std::vector<int16_t>& samples, int rate) {
        uint32_t data_bytes = 0;
        bool regular = false;
        if (!existing_data(fd, rate, data_bytes, regular)) {
            std::fprintf(stderr, "ORVEK_SPEECH_OUTPUT: %s is not a mono 16-bit WAV at %d Hz; nothing written\n",
                         path_.c_str(), rate);
            return;
        }
        const uint64_t added = samples.size() * 2;
        if (data_bytes + added > kWavMaxDataBytes) {
            std::fprintf(stderr, "ORVEK_SPEECH_OUTPUT: %s is full (a WAV holds 4 GB); nothing written\n",
                         path_.c_str());
            return;
        }
        const off_t end = static_cast<off_t>(kWavHeaderSize + data_bytes);
        const std::string header = wav_header(rate, data_bytes + static_cast<uint32_t>(added));
        // The data before its header: a header never counts more than the file
        // holds (a new file gets the header of no data first).
        const std::string empty_header = wav_header(rate, 0);
        if ((data_bytes == 0 && !write_all(fd, empty_header.data(), empty_header.size(), 0)) ||
            !write_all(fd, samples.data(), added, end) || !write_all(fd, header.data(), header.size(), 0)) {
            report_write_error();
            // Back to the last whole text, so that later runs still take the file.
            if (regular) {
                [[maybe_unused]] const int truncated = ::ftruncate(fd, end);
            }
            return;
        }
        // Drops what a writer that was killed before its header left behind.
        if (regular && ::ftruncate(fd, end + static_cast<off_t>(added)) != 0) report_write_error();
    }

    // The data the header counts: 0 for an empty file or a device (whose
    // header is written now); false when the file is of another kind. Bytes
    // after that data are a text whose header was never written.
    static bool existing_data(int fd, int rate, uint32_t& data_bytes, bool& regular) {
        struct stat info {};
        if (::fstat(fd, &info) != 0) return false;
        regular = S_ISREG(info.st_mode);
        if (!regular || info.st_size == 0) return true;
        std::string header(kWavHeaderSize, '\0');
        if (::pread(fd, header.data(), header.size(), 0) != static_cast<ssize_t>(header.size())) return false;
        size_t at = 0;
        const auto from_header = [&](void* buffer, size_t bytes) {
            if (at + bytes > header.size()) return false;
            std::memcpy(buffer, header.data() + at, bytes);
            at += bytes;
            return true;
        };
        WavFormat format;
        if (!read_wav_header(from_header, format)) return false;
        data_bytes = format.data_bytes;
        return header == wav_header(rate, data_bytes) &&
               kWavHeaderSize + uint64_t{data_bytes} <= static_cast<uint64_t>(info.st_size);
    }

    static bool write_all(int fd, const void* bytes, size_t count, off_t at) {
        const auto* next = static_cast<const char*>(bytes);
        while (count > 0) {
            const ssize_t written = ::pwrite(fd, next, count, at);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                if (written == 0) errno = EIO;
                return false;
            }
            next += written;
            count -= static_cast<size_t>(written);
            at += written;
        }
        return true;
    }

    void report_write_error() const {
        std::fprintf(stderr, "ORVEK_SPEECH_OUTPUT: cannot write %s: %s; the text is lost\n", path_.c_str(),
                     std::strerror(errno));
    }

    std::string path_;
};

// The device is opened at the first text, so that a machine without
// speakers still recognises speech.
class DeviceOutput final : public AudioOutput {
public:
    ~DeviceOutput() override {
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void play(const std::vector<int16_t>& samples, int rate) override {
        if (device_ == 0 && !open(rate)) return;
        SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * 2));
    }

private:
    bool open(int rate) {
        if (!audio_started_) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return failed();
            audio_started_ = true;
        }
        SDL_AudioSpec wanted{};
        wanted.freq = rate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 1024;
        // No change allowed: SDL converts to whatever the device runs at.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (device_ == 0) return failed();
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    bool failed() {
        std::fprintf(stderr, "speech: no speakers could be opened: %s\n", SDL_GetError());
        return false;
    }

    bool audio_started_ = false;
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> open_audio_output() {
    const char* path = std::getenv("ORVEK_SPEECH_OUTPUT");
    if (path != nullptr && *path != '\0') return std::make_unique<WavFileOutput>(path);
    return std::make_unique<DeviceOutput>();
}

}  // namespace orvek::speech
