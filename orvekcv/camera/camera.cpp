/*
 * Opens a camera from the source its index maps to and hands out mirrored frames from it.
 * Camera::open asks camera_source which kind the index names: video files and image sequences are
 * wrapped in a PacedFileSource, and every other kind goes to LiveSource::open. On both paths a
 * first frame must be read before a Camera is built, and a failure comes back as the int32_t code
 * instead of a camera. take_mirrored_frame then pulls each frame into raw_ and flips it into the
 * caller's image.
 */
#include "camera/camera.h"

#include <utility>

#include "camera/camera_source.h"
#include "camera/image_sequence.h"
#include "camera/live_source.h"
#include "camera/paced_file_source.h"
#include "camera/video_file.h"
#include "handles/handle_registry.h"
#include "images/image_handles.h"

namespace orvekcv {

namespace {

using Opened = std::variant<std::shared_ptr<Camera>, int32_t>;

Opened open_file_camera(const CameraSource& source) {
    // Made first because VideoFile::open takes it by reference; it then moves into the
    // PacedFileSource together with the frames.
    auto interruption = std::make_unique<Interruption>();
    std::unique_ptr<FileFrames> frames;
    if (source.kind == CameraSource::Kind::ImageSequence) {
        frames = ImageSequence::open(source.name);
    } else {
        frames = VideoFile::open(source.name, *interruption);
    }
    if (frames == nullptr) return Camera::kNoCamera;
    cv::Mat first;
    // The first frame only proves pictures arrive; its size becomes the paced source's size.
    if (!frames->read(first)) return Camera::kNoFirstFrame;
    const double rate = file_camera_rate(*frames);
    return std::make_shared<Camera>(std::make_unique<PacedFileSource>(std::move(interruption), std::move(frames),
                                                                      rate, first.size(), FrameClock::now()));
}

Opened open_live_camera(const CameraSource& source) {
    cv::Mat first;
    auto opened = LiveSource::open(source, first);
    if (const int32_t* code = std::get_if<int32_t>(&opened)) return *code;
    return std::make_shared<Camera>(std::get<std::unique_ptr<LiveSource>>(std::move(opened)));
}

}  // namespace

Opened Camera::open(int32_t index) {
    const CameraSource source = camera_source(index);
    switch (source.kind) {
        case CameraSource::Kind::VideoFile:
        case CameraSource::Kind::ImageSequence:
            return open_file_camera(source);
        default:
            return open_live_camera(source);
    }
}

bool Camera::take_mirrored_frame(cv::Mat& image) {
    FrameClock::time_point delivered;
    if (!source_->next_frame(raw_, delivered)) return false;
    // Recorded before the size check, so last_frame_time also covers a frame that did not fit the
    // image.
    last_frame_time_ = delivered;
    if (!same_size_and_type(raw_, image)) return false;
    // Flip code 1 mirrors about the vertical axis, left to right.
    cv::flip(raw_, image, 1);
    return true;
}

std::shared_ptr<Camera> find_camera(int32_t handle) {
    return handle_registry().find_as<Camera>(HandleKind::Camera, handle);
}

}  // namespace orvekcv
