// Loads the real orvekcv.so the way the runtime does and calls its rows, with
// helpers that move images between OpenCV and the module pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <opencv2/core.hpp>

#include "module_loader.h"
#include "sample_files.h"

namespace orvekcv::testing {

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Calls a row whose parameters are all 'I'; the argument count must match.
    int32_t call(std::string_view name, std::initializer_list<int32_t> args);
    // Calls a row with one 'S' parameter at `string_slot`; checks that the
    // module gave the string's one use up exactly once.
    int32_t call_with_string(std::string_view name, std::vector<int32_t> args, size_t string_slot,
                             const std::string& text);

    int32_t load(const std::string& file) { return call_with_string("CVIMAGELOAD", {0}, 0, file); }
    void save(int32_t image, const std::string& file) { call_with_string("CVIMAGESAVE", {image, 0}, 1, file); }

    // A module image holding a copy of `mat` (8-bit, 1 or 3 channels).
    int32_t put_image(const cv::Mat& mat);
    // The module image's pixels, read back through CVIMAGEGETPIXEL.
    cv::Mat get_image(int32_t image);

    std::string temp_path(const std::string& name) const { return (temp_dir_ / name).string(); }

    std::unique_ptr<orvek::LoadedModule> module_;
    std::filesystem::path temp_dir_;
};

// Every sample of two matrices equal, with size and type; names the first difference.
::testing::AssertionResult same_pixels(const cv::Mat& expected, const cv::Mat& actual);

}  // namespace orvekcv::testing
