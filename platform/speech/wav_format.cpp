/*
 * Writes and parses the RIFF/WAVE header of 16-bit mono PCM: wav_header builds the 44-byte header
 * for a given data length. read_wav_header walks a stream's chunks through a read callback until
 * it reaches the data chunk, taking the format from the fmt chunk on the way.
 */
#include "wav_format.h"

#include <cstring>

namespace orvek::speech {

namespace {

void put_le(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint32_t get_le(const unsigned char* in, int bytes) {
    uint32_t value = 0;
    // Starts at the highest byte: {0x10, 0x27} gives 0x2710.
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | in[i];
    return value;
}

}  // namespace

std::string wav_header(int rate, uint32_t data_bytes) {
    std::string header = "RIFF";
    // The RIFF size counts everything after its own field: 36 header bytes plus the data.
    put_le(header, 36 + data_bytes, 4);
    header += "WAVEfmt ";
    put_le(header, 16, 4);
    put_le(header, 1, 2);  // PCM
    put_le(header, 1, 2);  // mono
    put_le(header, static_cast<uint32_t>(rate), 4);
    // Byte rate and block align for two-byte mono samples: 16000 Hz gives 32000.
    put_le(header, static_cast<uint32_t>(rate) * 2, 4);
    put_le(header, 2, 2);
    put_le(header, 16, 2);
    header += "data";
    put_le(header, data_bytes, 4);
    return header;
}

bool read_wav_header(const std::function<bool(void*, size_t)>& read_exact, WavFormat& format) {
    unsigned char riff[12];
    if (!read_exact(riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
        return false;
    }
    bool have_format = false;
    for (;;) {
        unsigned char chunk[8];
        if (!read_exact(chunk, sizeof chunk)) return false;
        // 64 bits: the padding of a chunk of 0xFFFFFFFF bytes must not wrap it to 0.
        uint64_t size = get_le(chunk + 4, 4);
        if (std::memcmp(chunk, "data", 4) == 0) {
            format.data_bytes = static_cast<uint32_t>(size);
            // A data chunk before any fmt chunk fails; on success the reader stands at the first
            // sample.
            return have_format;
        }
        // A fmt chunk shorter than 16 bytes is skipped as an unknown chunk.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            unsigned char fmt[16];
            if (!read_exact(fmt, sizeof fmt)) return false;
            if (get_le(fmt, 2) != 1 && get_le(fmt, 2) != 0xFFFE) return false;  // PCM or its extensible form
            format.channels = static_cast<int>(get_le(fmt + 2, 2));
            format.rate = static_cast<int>(get_le(fmt + 4, 4));
            format.bits = static_cast<int>(get_le(fmt + 14, 2));
            have_format = true;
            size -= 16;
        }
        // A 5-byte chunk skips 6.
        size += size & 1;  // chunks are padded to an even length
        for (unsigned char skip[256]; size > 0;) {
            const size_t step = size < sizeof skip ? size : sizeof skip;
            if (!read_exact(skip, step)) return false;
            size -= step;
        }
    }
}

}  // namespace orvek::speech
