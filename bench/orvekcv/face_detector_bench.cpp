// The two detector files side by side, in one run: the Haar cascade (the
// reference) and the face-detection model, each through the tracker's
// detection step on the sample video's frames scaled to 320 x 240 and
// 640 x 480. Prints per size: milliseconds per detection and the model's
// ratio to the cascade, frames with a face, the median and 95th percentile of
// the face centre's jump between consecutive frames, and the camera thread's
// passes per second with each detector.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <opencv2/videoio.hpp>

#include "camera/camera_thread.h"
#include "camera_bench_support.h"
#include "images/image_handles.h"

namespace {

using orvekcv::bench::call;
using orvekcv::bench::call_with_name;
using orvekcv::bench::kFaceCascade;
using orvekcv::bench::kFaceModel;
using orvekcv::bench::kSampleVideo;
using orvekcv::bench::percentile;
using orvekcv::bench::seconds_since;

constexpr double kLoopSeconds = 3.0;

// The frames of a fixture file, as the camera thread gets them.
std::vector<cv::Mat> frames_of(const std::string& file) {
    cv::VideoCapture in(file, cv::CAP_FFMPEG);
    std::vector<cv::Mat> frames;
    for (cv::Mat frame; in.read(frame);) frames.push_back(frame.clone());
    return frames;
}

struct Detector {
    Detector(const char* name, std::string file) : name(name), file(std::move(file)) {}

    const char* name;
    std::string file;
    int32_t tracker = 0;
    double seconds = 0.0;
    int found = 0;
    std::vector<double> jumps;
    std::optional<cv::Point2d> last_centre;

    void detect(int32_t image, int32_t rect) {
        const auto start = std::chrono::steady_clock::now();
        call("CVTRACKERFINDPATTERN", {tracker, image, rect});
        seconds += seconds_since(start);
        if (call("CVTRACKERISTRACKING", {tracker}) != 1) {
            last_centre.reset();
            return;
        }
        ++found;
        const cv::Point2d centre(call("CVRECTGETCENTERX", {rect}), call("CVRECTGETCENTERY", {rect}));
        if (last_centre) jumps.push_back(cv::norm(centre - *last_centre));
        last_centre = centre;
    }
};

// The camera thread's passes per second on the file standing for camera 0.
double loop_passes_per_second(const std::string& detector_file, cv::Size size) {
    if (call_with_name("CVINITCAMERATHREAD", {0, size.width, size.height, 0}, 3, detector_file) != 1) {
        std::fprintf(stderr, "the camera thread did not start with %s\n", detector_file.c_str());
        return NAN;
    }
    const uint64_t before = orvekcv::camera_loop_passes();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(kLoopSeconds));
    const double rate = static_cast<double>(orvekcv::camera_loop_passes() - before) / seconds_since(start);
    call("CVUNLOADCAMERATHREAD", {});
    return rate;
}

struct SizeFigures {
    cv::Size size;
    Detector cascade{"cascade", kFaceCascade};
    Detector model{"model", kFaceModel};
    size_t frames = 0;
    double cascade_loop = 0.0, model_loop = 0.0;
};

SizeFigures measure(cv::Size size) {
    SizeFigures figures;
    figures.size = size;
    const std::string file = orvekcv::bench::make_fixture(size, 24.0);
    const std::vector<cv::Mat> frames = frames_of(file);
    figures.frames = frames.size();
    for (Detector* detector : {&figures.cascade, &figures.model}) {
        detector->tracker = call_with_name("CVTRACKERNEW", {0}, 0, detector->file);
        if (detector->tracker <= 0) {
            std::fprintf(stderr, "no tracker from %s\n", detector->file.c_str());
            std::exit(1);
        }
    }
    const int32_t image = call("CVIMAGECOLORNEW", {size.width, size.height});
    const int32_t rect = call("CVRECTNEW", {-1, -1, -1, -1});
    // The two take turns on each frame, so that the machine's load, which
    // shifts from second to second, weighs on both alike.
    for (const cv::Mat& frame : frames) {
        frame.copyTo(*orvekcv::find_image(image));
        figures.cascade.detect(image, rect);
        figures.model.detect(image, rect);
    }
    call("CVIMAGEDESTROY", {image});

    ::setenv("ORVEK_CAMERA_0", file.c_str(), 1);
    // Files delivered as fast as they decode, where the camera layer paces them.
    ::setenv("ORVEK_CAMERA_FPS", "0", 1);
    figures.cascade_loop = loop_passes_per_second(kFaceCascade, size);
    figures.model_loop = loop_passes_per_second(kFaceModel, size);
    return figures;
}

void print(const SizeFigures& f) {
    const double cascade_ms = 1000.0 * f.cascade.seconds / static_cast<double>(f.frames);
    const double model_ms = 1000.0 * f.model.seconds / static_cast<double>(f.frames);
    std::printf("\n%d x %d, %zu frames\n", f.size.width, f.size.height, f.frames);
    std::printf("  detection     cascade %8.2f ms, model %8.2f ms, model/cascade %5.3f (target <= 0.2)\n", cascade_ms,
                model_ms, model_ms / cascade_ms);
    for (const Detector* d : {&f.cascade, &f.model}) {
        std::printf("  %-8s      face in %3d of %zu frames (%5.1f %%, target >= 98 %%), jump median %5.1f px, "
                    "95th percentile %5.1f px (target <= 15)\n",
                    d->name, d->found, f.frames, 100.0 * d->found / static_cast<double>(f.frames),
                    percentile(d->jumps, 0.5), percentile(d->jumps, 0.95));
    }
    std::printf("  camera loop   cascade %8.1f passes/s, model %8.1f passes/s\n", f.cascade_loop, f.model_loop);
}

}  // namespace

int main() {
    orvekcv::bench::attach_globals();
    std::vector<SizeFigures> figures;
    for (const cv::Size size : {cv::Size(320, 240), cv::Size(640, 480)}) figures.push_back(measure(size));
    std::printf("\nface detectors on the sample video (%s), cascade %s, model %s\n", kSampleVideo.c_str(),
                kFaceCascade.c_str(), kFaceModel.c_str());
    for (const SizeFigures& f : figures) print(f);
    orvekcv::bench::remove_fixtures();
    return 0;
}
