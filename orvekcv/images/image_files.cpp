// Reading and writing image files through OpenCV's codecs.
#include <filesystem>
#include <system_error>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "images/image_handles.h"
#include "module/guarded_call.h"
#include "module/script_functions.h"
#include "module/string_parameter.h"

namespace orvekcv {

namespace {

// Decoders for floating-point formats (.pfm, .hdr, .exr) ignore the colour
// flag and hand back samples of 0.0 to 1.0 with the file's own channel count;
// 16-bit formats could do the same. Every loaded image must have 3 channels of
// 8 bits, so the samples are scaled to bytes and the channels made blue,
// green, red. Null for a channel layout that has no such meaning.
cv::Mat as_color_bytes(const cv::Mat& decoded) {
    cv::Mat bytes;
    switch (decoded.depth()) {
        case CV_8U: bytes = decoded; break;
        case CV_16U: decoded.convertTo(bytes, CV_8U, 1.0 / 257.0); break;
        case CV_32F:
        case CV_64F: decoded.convertTo(bytes, CV_8U, 255.0); break;
        default: decoded.convertTo(bytes, CV_8U); break;
    }
    cv::Mat color;
    switch (bytes.channels()) {
        case 1: cv::cvtColor(bytes, color, cv::COLOR_GRAY2BGR); break;
        case 3: color = bytes; break;
        case 4: cv::cvtColor(bytes, color, cv::COLOR_BGRA2BGR); break;
        default: break;
    }
    return color;
}

}  // namespace

// Always 3 channels of 8 bits, whatever the file holds, so that every loaded
// image fits the colour functions.
ORVEKCV_SCRIPT_FUNCTION(image_load) {
    return guarded_call(kNoHandle, [&] {
        const std::string file = take_string_parameter(params[0]);
        // OpenCV logs a warning to stderr for a file it cannot open; a missing
        // file is an ordinary outcome here, reported by the result alone.
        std::error_code error;
        if (file.empty() || !std::filesystem::is_regular_file(file, error)) return 0;
        const cv::Mat decoded = cv::imread(file, cv::IMREAD_COLOR);
        return decoded.empty() ? 0 : register_image(as_color_bytes(decoded));
    });
}

// The format follows the file's extension; a failed write is not reported.
// OpenCV throws for an extension it has no writer for, which the guard absorbs.
ORVEKCV_SCRIPT_FUNCTION(image_save) {
    return guarded_call(kNoResult, [&] {
        const std::string file = take_string_parameter(params[1]);
        auto image = find_image(params[0]);
        if (image == nullptr || file.empty()) return;
        cv::imwrite(file, *image);
    });
}

}  // namespace orvekcv
