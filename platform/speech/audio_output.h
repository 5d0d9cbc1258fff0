// Where spoken text goes: the default output device through SDL2, or the WAV
// file named by ORVEK_SPEECH_OUTPUT, which each text is appended to.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "com.h"

namespace orvek::speech {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // 16-bit mono samples at `rate`; queued behind what was played before.
    virtual void play(const std::vector<int16_t>& samples, int rate) = 0;
};

ORVEK_SPEECH_API std::unique_ptr<AudioOutput> open_audio_output();

}  // namespace orvek::speech
