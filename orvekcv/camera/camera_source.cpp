/*
 * Maps a camera index to its source through the environment, and reads the frame-rate setting for
 * file cameras. Without ORVEK_CAMERA_<index> the index is a device; otherwise the value is tested
 * in order: a "gst:" prefix, a URL scheme, an image-sequence pattern, and any other name is a
 * video file.
 */
#include "camera/camera_source.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "camera/image_sequence.h"

namespace orvekcv {

namespace {

constexpr std::string_view kPipelinePrefix = "gst:";

bool is_url(std::string_view name) {
    for (std::string_view scheme : {"rtsp://", "http://", "https://"}) {
        if (name.starts_with(scheme)) return true;
    }
    return false;
}

}  // namespace

CameraSource camera_source(int32_t index) {
    const std::string variable = "ORVEK_CAMERA_" + std::to_string(index);
    const char* value = std::getenv(variable.c_str());
    if (value == nullptr) return {CameraSource::Kind::Device, index, {}};
    const std::string name = value;
    if (name.starts_with(kPipelinePrefix)) {
        // The prefix is dropped, so "gst:videotestsrc ! appsink" yields the pipeline "videotestsrc
        // ! appsink".
        return {CameraSource::Kind::Pipeline, index, name.substr(kPipelinePrefix.size())};
    }
    if (is_url(name)) return {CameraSource::Kind::Url, index, name};
    if (is_sequence_pattern(name)) return {CameraSource::Kind::ImageSequence, index, name};
    return {CameraSource::Kind::VideoFile, index, name};
}

std::optional<double> file_camera_rate_setting() {
    const char* value = std::getenv("ORVEK_CAMERA_FPS");
    if (value == nullptr || *value == '\0') return std::nullopt;
    char* end = nullptr;
    const double rate = std::strtod(value, &end);
    // strtod must consume the whole text: "30" gives 30, while "30fps", inf, nan and negatives are
    // rejected; 0 is accepted.
    if (*end != '\0' || !std::isfinite(rate) || rate < 0.0) {
        static std::atomic<bool> reported{false};
        // The exchange reports a bad value once per process, even across threads.
        if (!reported.exchange(true)) {
            std::fprintf(stderr, "orvekcv: ORVEK_CAMERA_FPS=%s is no frame rate (a number, 0 or more); "
                                 "file cameras keep their own rate\n", value);
        }
        return std::nullopt;
    }
    return rate;
}

}  // namespace orvekcv
