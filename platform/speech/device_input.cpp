// The default capture device through SDL2. The device runs at whatever rate
// and layout it likes (a sound server typically at 48 kHz stereo); an
// SDL_AudioStream turns that into what the recogniser takes.
#include <SDL2/SDL.h>

#include <condition_variable>
#include <mutex>

#include "audio_input.h"

namespace orvek::speech {

namespace {

class DeviceInput final : public AudioInput {
public:
    ~DeviceInput() override {
        if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback
        if (stream_ != nullptr) SDL_FreeAudioStream(stream_);
        if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool open(std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("no microphone could be opened: ") + SDL_GetError();
            return false;
        }
        audio_started_ = true;
        // The device's own format, when SDL can tell it, so that the server
        // does not resample as well; the stream below converts.
        SDL_AudioSpec wanted{};
        char* default_name = nullptr;
        if (SDL_GetDefaultAudioInfo(&default_name, &wanted, 1) != 0) {
            wanted.freq = kRecognizerRate;
            wanted.channels = 1;
        }
        SDL_free(default_name);
        wanted.format = AUDIO_S16SYS;
        wanted.samples = 512;
        wanted.callback = &DeviceInput::captured;
        wanted.userdata = this;
        SDL_AudioSpec granted{};
        device_ = SDL_OpenAudioDevice(nullptr, 1, &wanted, &granted, SDL_AUDIO_ALLOW_ANY_CHANGE);
        if (device_ == 0) {
            error = std::string("no microphone could be opened: ") + SDL_GetError();
            return false;
        }
        stream_ = SDL_NewAudioStream(granted.format, granted.channels, granted.freq, AUDIO_S16SYS, 1, kRecognizerRate);
        if (stream_ == nullptr) {
            error = std::string("no microphone could be opened: ") + SDL_GetError();
            return false;
        }
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    size_t read(int16_t* samples, size_t count) override {
        std::unique_lock lock(mutex_);
        // A device that goes away just stops calling back: the wait goes on
        // quietly until the input is interrupted.
        arrived_.wait(lock, [&] { return interrupted_ || SDL_AudioStreamAvailable(stream_) >= 2; });
        if (interrupted_) return 0;
        const int got = SDL_AudioStreamGet(stream_, samples, static_cast<int>(count * 2));
        return got > 0 ? static_cast<size_t>(got) / 2 : 0;
    }

    void interrupt() override {
        std::lock_guard lock(mutex_);
        interrupted_ = true;
        arrived_.notify_all();
    }

private:
    static void SDLCALL captured(void* self, Uint8* data, int bytes) {
        auto* input = static_cast<DeviceInput*>(self);
        std::lock_guard lock(input->mutex_);
        if (SDL_AudioStreamPut(input->stream_, data, bytes) == 0) input->arrived_.notify_all();
    }

    bool audio_started_ = false;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioStream* stream_ = nullptr;
    std::mutex mutex_;
    std::condition_variable arrived_;
    bool interrupted_ = false;
};

}  // namespace

std::unique_ptr<AudioInput> open_device_input(std::string& error) {
    auto input = std::make_unique<DeviceInput>();
    if (!input->open(error)) return nullptr;
    return input;
}

}  // namespace orvek::speech
