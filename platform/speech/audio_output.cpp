#include "audio_output.h"

#include <SDL2/SDL.h>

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
        FILE* file = std::fopen(path_.c_str(), "r+b");
        if (file == nullptr && errno == ENOENT) file = std::fopen(path_.c_str(), "w+b");
        if (file == nullptr) {
            std::fprintf(stderr, "ORVEK_SPEECH_OUTPUT: cannot open %s: %s\n", path_.c_str(), std::strerror(errno));
            return;
        }
        uint32_t data_bytes = 0;
        if (!existing_data(file, rate, data_bytes)) {
            std::fprintf(stderr, "ORVEK_SPEECH_OUTPUT: %s is not a mono 16-bit WAV at %d Hz; nothing written\n",
                         path_.c_str(), rate);
            std::fclose(file);
            return;
        }
        const long end = static_cast<long>(kWavHeaderSize + data_bytes);
        data_bytes += static_cast<uint32_t>(samples.size() * 2);
        const std::string header = wav_header(rate, data_bytes);
        std::fseek(file, 0, SEEK_SET);
        std::fwrite(header.data(), 1, header.size(), file);
        std::fseek(file, end, SEEK_SET);
        std::fwrite(samples.data(), 2, samples.size(), file);
        std::fclose(file);
    }

private:
    // The data already in the file: 0 for an empty file (whose header is
    // written now); false when the file is of another kind.
    static bool existing_data(FILE* file, int rate, uint32_t& data_bytes) {
        std::fseek(file, 0, SEEK_END);
        const long size = std::ftell(file);
        if (size == 0) return true;
        if (size < static_cast<long>(kWavHeaderSize)) return false;
        std::string header(kWavHeaderSize, '\0');
        std::fseek(file, 0, SEEK_SET);
        if (std::fread(header.data(), 1, header.size(), file) != header.size()) return false;
        data_bytes = static_cast<uint32_t>(size) - static_cast<uint32_t>(kWavHeaderSize);
        return header == wav_header(rate, data_bytes);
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
