// The parts of the WAV format the speech layer reads and writes: 16-bit PCM.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "com.h"

namespace orvek::speech {

struct WavFormat {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    uint32_t data_bytes = 0;  // as the header says; see kWavDataToEnd
};

// The data size that writers of a stream put in the header before they know
// it (others leave 0): the data runs to the end of the stream.
inline constexpr uint32_t kWavDataToEnd = 0xFFFFFFFFu;

inline constexpr size_t kWavHeaderSize = 44;
// The most data a header's 32-bit RIFF size can count.
inline constexpr uint64_t kWavMaxDataBytes = 0xFFFFFFFFu - (kWavHeaderSize - 8);

// A canonical header for `data_bytes` of 16-bit mono PCM at `rate`.
std::string wav_header(int rate, uint32_t data_bytes);

// Reads chunks through `read_exact` (which returns false at the end) up to
// the start of the data, whose size it gives. False when the stream is not a PCM WAV; `format`
// then says nothing.
ORVEK_SPEECH_API bool read_wav_header(const std::function<bool(void*, size_t)>& read_exact, WavFormat& format);

}  // namespace orvek::speech
