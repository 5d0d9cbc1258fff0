// ORVEK_SPEECH_OUTPUT written by the real output of the layer.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/speech/audio_output.h"

namespace {

constexpr int kRate = 16000;

uint32_t le32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Four processes, each appending its own "text" (a block of one sample value,
// so that each block can be told apart) many times, all at once: every block
// must be in the file, whole, under a header that agrees with the file's size.
TEST(SpeechOutput, ParallelAppendsKeepTheWavWholeWithEveryText) {
    const std::string path = testing::TempDir() + "speech_parallel.wav";
    std::remove(path.c_str());
    ::setenv("ORVEK_SPEECH_OUTPUT", path.c_str(), 1);
    constexpr int kWriters = 4;
    constexpr int kTexts = 25;
    constexpr size_t kSamples = 800;
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(go[1]);
            char byte;
            [[maybe_unused]] ssize_t ignored = ::read(go[0], &byte, 1);  // all start when the pipe closes
            auto output = orvek::speech::open_audio_output();
            const std::vector<int16_t> text(kSamples, static_cast<int16_t>(1000 * (writer + 1)));
            for (int i = 0; i < kTexts; ++i) output->play(text, kRate);
            output.reset();
            ::_exit(0);
        }
        writers.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);
    for (const pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    const std::string wav = read_file(path);
    const size_t data_bytes = kWriters * kTexts * kSamples * 2;
    ASSERT_EQ(wav.size(), 44 + data_bytes);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(le32(wav, 4), wav.size() - 8);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(le32(wav, 40), data_bytes);
    std::vector<int> blocks(kWriters, 0);
    for (size_t at = 44; at < wav.size(); at += kSamples * 2) {
        std::vector<int16_t> block(kSamples);
        std::memcpy(block.data(), wav.data() + at, kSamples * 2);
        const int writer = block[0] / 1000 - 1;
        ASSERT_TRUE(writer >= 0 && writer < kWriters) << "a block starts with " << block[0] << " at " << at;
        EXPECT_EQ(std::count(block.begin(), block.end(), block[0]), static_cast<long>(kSamples))
            << "a block mixed with another at " << at;
        ++blocks[writer];
    }
    EXPECT_EQ(blocks, std::vector<int>(kWriters, kTexts));
}

// A writer killed between its text and its header leaves bytes that the
// header does not count: the next text takes their place.
TEST(SpeechOutput, AnAppendAfterAKilledWriterKeepsTheWavValid) {
    const std::string path = testing::TempDir() + "speech_killed_writer.wav";
    std::remove(path.c_str());
    ::setenv("ORVEK_SPEECH_OUTPUT", path.c_str(), 1);
    auto output = orvek::speech::open_audio_output();
    output->play(std::vector<int16_t>(800, 1000), kRate);
    std::ofstream(path, std::ios::binary | std::ios::app) << std::string(999, '\x7F');
    output->play(std::vector<int16_t>(800, 2000), kRate);

    const std::string wav = read_file(path);
    ASSERT_EQ(wav.size(), 44 + 3200u);
    EXPECT_EQ(le32(wav, 4), wav.size() - 8);
    EXPECT_EQ(le32(wav, 40), 3200u);
    int16_t second_text_start = 0;
    std::memcpy(&second_text_start, wav.data() + 44 + 1600, 2);
    EXPECT_EQ(second_text_start, 2000);
}

// Speech that cannot be written is not lost in silence.
TEST(SpeechOutput, AFailedWriteIsReported) {
    ::setenv("ORVEK_SPEECH_OUTPUT", "/dev/full", 1);
    auto output = orvek::speech::open_audio_output();
    testing::internal::CaptureStderr();
    output->play(std::vector<int16_t>(1600, 100), kRate);
    const std::string stderr_text = testing::internal::GetCapturedStderr();
    EXPECT_NE(stderr_text.find("ORVEK_SPEECH_OUTPUT: cannot write /dev/full: No space left on device"),
              std::string::npos)
        << stderr_text;
}

}  // namespace
