// Where the recogniser hears from: the default capture device through SDL2,
// or the file or FIFO named by ORVEK_SPEECH_INPUT. Either way the samples come
// out at the recogniser's rate, 16 kHz mono 16-bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "com.h"

namespace orvek::speech {

inline constexpr int kRecognizerRate = 16000;

class AudioInput {
public:
    virtual ~AudioInput() = default;
    // Blocks until samples are there, then gives up to `count` of them; 0
    // once interrupt() was called. Never spins: without sound it sleeps.
    virtual size_t read(int16_t* samples, size_t count) = 0;
    // Ends the present and every later read; callable from any thread.
    virtual void interrupt() = 0;
};

// Null with a message in `error` when no input can be opened.
ORVEK_SPEECH_API std::unique_ptr<AudioInput> open_audio_input(std::string& error);
ORVEK_SPEECH_API std::unique_ptr<AudioInput> open_file_input(const std::string& path, std::string& error);
std::unique_ptr<AudioInput> open_device_input(std::string& error);

}  // namespace orvek::speech
