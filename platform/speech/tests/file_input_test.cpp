// ORVEK_SPEECH_INPUT read by the real file input of the layer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/speech/audio_input.h"

namespace {

// Writes the host's byte order, while WAV is little-endian, so the cases assume a little-endian
// host.
void put32(std::string& out, uint32_t value) { out.append(reinterpret_cast<const char*>(&value), 4); }

std::string chunk_header(const char* tag, uint32_t size) {
    std::string header(tag, 4);
    put32(header, size);
    return header;
}

// A 16-byte body: PCM, mono, 16000 Hz, 32000 bytes per second (16000 × 2), block size 2, 16 bits.
std::string format_chunk() {
    std::string chunk = chunk_header("fmt ", 16);
    const uint16_t fields[] = {1, 1};  // PCM, mono
    chunk.append(reinterpret_cast<const char*>(fields), sizeof fields);
    put32(chunk, 16000);
    put32(chunk, 32000);
    const uint16_t more[] = {2, 16};
    chunk.append(reinterpret_cast<const char*>(more), sizeof more);
    return chunk;
}

std::vector<int16_t> ramp(size_t count) {
    std::vector<int16_t> samples(count);
    // Values run from 1 to 1000 and are never 0, so a zero read back marks something past the
    // written samples.
    for (size_t i = 0; i < count; ++i) samples[i] = static_cast<int16_t>(i % 1000 + 1);
    return samples;
}

std::string bytes_of(const std::vector<int16_t>& samples) {
    return {reinterpret_cast<const char*>(samples.data()), samples.size() * 2};
}

// Everything the input gives before its first silence (a zero sample).
std::vector<int16_t> heard_before_silence(orvek::speech::AudioInput& input) {
    std::vector<int16_t> heard;
    int16_t frame[320];
    for (;;) {
        const size_t got = input.read(frame, 320);
        if (got == 0) break;
        for (size_t i = 0; i < got; ++i) {
            if (frame[i] == 0) return heard;
            heard.push_back(frame[i]);
        }
    }
    return heard;
}

TEST(SpeechInput, WavChunkSizes) {
    const std::vector<int16_t> samples = ramp(3200);
    const std::string data = bytes_of(samples);
    // A RIFF size of 0xFFFFFFFF, so the outer size never limits reading.
    const std::string riff = chunk_header("RIFF", 0xFFFFFFFF) + "WAVE";
    struct Case {
        const char* name;
        std::string file;
        bool accepted;
        size_t heard;  // samples before silence
    };
    // In the third case, 1600 bytes make 800 samples; the remaining 4800 bytes sit after the chunk
    // and are not read as samples. In the fourth, the LIST chunk's size covers the rest of the
    // file, so the format and data inside it are never seen and the file is rejected.
    const Case cases[] = {
        {"data of unknown size, read to the end", riff + format_chunk() + chunk_header("data", 0xFFFFFFFF) + data,
         true, 3200},
        {"data of size 0, from a writer that could not go back to its header",
         riff + format_chunk() + chunk_header("data", 0) + data, true, 3200},
        {"data followed by another chunk", riff + format_chunk() + chunk_header("data", 1600) + data, true, 800},
        {"a chunk running to the end hides the rest",
         riff + chunk_header("LIST", 0xFFFFFFFF) + format_chunk() + chunk_header("data", 6400) + data, false, 0},
    };
    const std::string path = testing::TempDir() + "speech_input.wav";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream is closed at the end of this statement, before the file is opened.
        std::ofstream(path, std::ios::binary) << c.file;
        std::string error;
        auto input = orvek::speech::open_file_input(path, error);
        // ASSERT inside the loop stops the whole test at the first mismatch, so later cases are
        // not run.
        ASSERT_EQ(input != nullptr, c.accepted) << error;
        if (!input) {
            EXPECT_NE(error.find("is not a 16 kHz mono 16-bit WAV"), std::string::npos) << error;
            continue;
        }
        const std::vector<int16_t> heard = heard_before_silence(*input);
        EXPECT_EQ(heard, std::vector<int16_t>(samples.begin(), samples.begin() + static_cast<long>(c.heard)));
    }
}

TEST(SpeechInput, AFolderIsNotAFile) {
    ::setenv("ORVEK_SPEECH_INPUT", testing::TempDir().c_str(), 1);
    std::string error;
    EXPECT_EQ(orvek::speech::open_audio_input(error), nullptr);
    EXPECT_NE(error.find("is a folder, not a file"), std::string::npos) << error;
}

}  // namespace
