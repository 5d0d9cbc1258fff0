// The camera thread's loop on a file-backed camera at 320 x 240 (the sample
// video scaled down), in passes per second, against a direct OpenCV loop doing
// the same steps in the same run: read, mirror, detect or follow, copy. Then
// one detection step and one following step through the script functions,
// against the same OpenCV calls. Prints the ratios.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>
#include <opencv2/videoio.hpp>

#include "camera/camera_thread.h"
#include "images/image_handles.h"
#include "module_descriptor.h"
#include "module_rows.h"

extern "C" GlobalFixup orvekcv_globals_fixup[];

namespace {

using orvekcv::bench::call;
using orvekcv::bench::call_with_name;
using orvekcv::bench::seconds_since;

const std::string kSampleVideo = "/usr/share/doc/opencv-doc/examples/data/Megamind.avi";
const std::string kFaceCascade = "/usr/share/opencv4/haarcascades/haarcascade_frontalface_alt.xml";
const cv::Size kSize(320, 240);
constexpr int kRounds = 3;

std::string g_fixture;
int32_t g_globals[4] = {0, 0, 320, 240};

// The sample video scaled to 320 x 240, as a motion-JPEG file.
std::string make_fixture() {
    const auto folder = std::filesystem::temp_directory_path() / ("orvekcv-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "megamind-320x240.avi").string();
    cv::VideoCapture in(kSampleVideo, cv::CAP_FFMPEG);
    cv::VideoWriter out(file, cv::CAP_FFMPEG, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 24.0, kSize);
    if (!in.isOpened() || !out.isOpened()) {
        std::fprintf(stderr, "cannot read %s or write %s\n", kSampleVideo.c_str(), file.c_str());
        std::exit(1);
    }
    cv::Mat frame, scaled;
    while (in.read(frame)) {
        cv::resize(frame, scaled, kSize, 0, 0, cv::INTER_AREA);
        out.write(scaled);
    }
    return file;
}

// The loop written directly on OpenCV, the module's steps and constants.
class DirectLoop {
public:
    DirectLoop() : cascade_(kFaceCascade) { open(); }

    void pass() {
        if (!capture_.read(raw_)) {
            open();
            if (!capture_.read(raw_)) return;
        }
        cv::flip(raw_, frame_, 1);
        if (tracking_) {
            cv::matchTemplate(frame_, previous_(face_), result_, cv::TM_SQDIFF_NORMED);
            double smallest = 0.0;
            cv::Point location;
            cv::minMaxLoc(result_, &smallest, nullptr, &location, nullptr);
            tracking_ = static_cast<double>(0.2f) >= smallest;
            face_ = cv::Rect(location, face_.size());
        } else {
            found_.clear();
            cascade_.detectMultiScale(frame_, found_, 1.1, 1, cv::CASCADE_DO_CANNY_PRUNING, cv::Size(40, 40));
            int64_t largest = 0;
            for (const cv::Rect& r : found_) {
                if (int64_t{r.width} * r.height >= largest) {
                    largest = int64_t{r.width} * r.height;
                    face_ = r;
                    tracking_ = true;
                }
            }
        }
        if (!tracking_) return;
        frame_.copyTo(previous_);
        benchmark::DoNotOptimize(face_.x + face_.width / 2);
        benchmark::DoNotOptimize(face_.y + face_.height / 2);
    }

private:
    void open() { capture_.open(g_fixture, cv::CAP_FFMPEG); }

    cv::VideoCapture capture_;
    cv::CascadeClassifier cascade_;
    cv::Mat raw_, frame_, previous_, result_;
    std::vector<cv::Rect> found_;
    bool tracking_ = false;
    cv::Rect face_;
};

void loop_module(benchmark::State& state) {
    if (call_with_name("CVINITCAMERATHREAD", {0, 320, 240, 0}, 3, kFaceCascade) != 1) {
        state.SkipWithError("the camera thread did not start");
        return;
    }
    uint64_t passes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const uint64_t before = orvekcv::camera_loop_passes();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        passes += orvekcv::camera_loop_passes() - before;
    }
    state.counters["passes/s"] = static_cast<double>(passes) / seconds_since(start);
    call("CVUNLOADCAMERATHREAD", {});
}

void loop_direct(benchmark::State& state) {
    DirectLoop loop;
    uint64_t passes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (std::chrono::steady_clock::now() < end) {
            loop.pass();
            ++passes;
        }
    }
    state.counters["passes/s"] = static_cast<double>(passes) / seconds_since(start);
}

// A mirrored frame of the fixture with a face in it, and the face.
struct Scene {
    cv::Mat frame;
    cv::Rect face;
};

Scene face_scene() {
    cv::VideoCapture capture(g_fixture, cv::CAP_FFMPEG);
    cv::CascadeClassifier cascade(kFaceCascade);
    cv::Mat raw, frame;
    std::vector<cv::Rect> found;
    while (capture.read(raw)) {
        cv::flip(raw, frame, 1);
        cascade.detectMultiScale(frame, found, 1.1, 1, cv::CASCADE_DO_CANNY_PRUNING, cv::Size(40, 40));
        if (!found.empty()) return {frame.clone(), found.back()};
    }
    std::fprintf(stderr, "no face in %s\n", g_fixture.c_str());
    std::exit(1);
}

int32_t module_image(const cv::Mat& content) {
    const int32_t image = call("CVIMAGECOLORNEW", {content.cols, content.rows});
    content.copyTo(*orvekcv::find_image(image));
    return image;
}

void detection_module(benchmark::State& state) {
    const Scene scene = face_scene();
    const int32_t tracker = call_with_name("CVTRACKERNEW", {0}, 0, kFaceCascade);
    const int32_t image = module_image(scene.frame);
    const int32_t rect = call("CVRECTNEW", {-1, -1, -1, -1});
    for (auto _ : state) call("CVTRACKERFINDPATTERN", {tracker, image, rect});
    call("CVIMAGEDESTROY", {image});
}

void detection_direct(benchmark::State& state) {
    const Scene scene = face_scene();
    cv::CascadeClassifier cascade(kFaceCascade);
    std::vector<cv::Rect> found;
    for (auto _ : state) {
        found.clear();
        cascade.detectMultiScale(scene.frame, found, 1.1, 1, cv::CASCADE_DO_CANNY_PRUNING, cv::Size(40, 40));
        benchmark::DoNotOptimize(found.data());
    }
}

// The current frame is the face frame itself: every step matches and keeps
// following, as in a steady shot.
void following_module(benchmark::State& state) {
    const Scene scene = face_scene();
    const int32_t tracker = call_with_name("CVTRACKERNEW", {0}, 0, kFaceCascade);
    const int32_t current = module_image(scene.frame);
    const int32_t previous = module_image(scene.frame);
    const cv::Rect& f = scene.face;
    const int32_t rect = call("CVRECTNEW", {f.x, f.y, f.width, f.height});
    for (auto _ : state) call("CVTRACKERTRACKPATTERN", {tracker, current, previous, rect});
    if (call("CVTRACKERISTRACKING", {tracker}) != 1) state.SkipWithError("the face was lost");
    call("CVIMAGEDESTROY", {current});
    call("CVIMAGEDESTROY", {previous});
}

// The template comes from a previous frame of its own, as in the loop.
void following_direct(benchmark::State& state) {
    const Scene scene = face_scene();
    const cv::Mat current = scene.frame.clone();
    const cv::Mat previous = scene.frame.clone();
    cv::Mat result;
    for (auto _ : state) {
        cv::matchTemplate(current, previous(scene.face), result, cv::TM_SQDIFF_NORMED);
        double smallest = 0.0;
        cv::Point location;
        cv::minMaxLoc(result, &smallest, nullptr, &location, nullptr);
        benchmark::DoNotOptimize(location);
    }
}

// The figure of one run, by the name it was registered under, less its round.
std::string kind_of(const std::string& name) { return name.substr(0, name.rfind("/round:")); }

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Keeps the console output and remembers each run's figures, so that the
// ratios can be printed once all runs are done.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const std::string kind = kind_of(run.run_name.function_name);
            const auto passes = run.counters.find("passes/s");
            if (passes != run.counters.end()) {
                figures[kind].push_back(passes->second);
            } else {
                figures[kind].push_back(run.GetAdjustedRealTime());  // every run is in milliseconds
            }
        }
    }
    // Passes per second for the loops, milliseconds per step for the steps.
    std::map<std::string, std::vector<double>> figures;
};

}  // namespace

int main(int argc, char** argv) {
    g_fixture = make_fixture();
    ::setenv("ORVEK_CAMERA_0", g_fixture.c_str(), 1);
    for (int i = 0; i < 4; ++i) orvekcv_globals_fixup[i].address = &g_globals[i];

    // The machine's load shifts from second to second, so the project and
    // the reference take turns, round after round, and the medians count.
    for (int round = 1; round <= kRounds; ++round) {
        const std::string suffix = "/round:" + std::to_string(round);
        auto add = [&](const std::string& name, void (*function)(benchmark::State&)) {
            return benchmark::RegisterBenchmark((name + suffix).c_str(), function)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        };
        add("CameraLoop/module", loop_module)->Iterations(3);
        add("CameraLoop/direct", loop_direct)->Iterations(3);
        add("Detection/module", detection_module);
        add("Detection/direct", detection_direct);
        add("Following/module", following_module);
        add("Following/direct", following_direct);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto& figures = reporter.figures;
    auto both = [&](const std::string& what) {
        return figures.count(what + "/module") != 0 && figures.count(what + "/direct") != 0;
    };
    std::printf("\nfixture: %s (320 x 240); medians of %d rounds\n", g_fixture.c_str(), kRounds);
    if (both("CameraLoop")) {
        const double module = median(figures.at("CameraLoop/module"));
        const double direct = median(figures.at("CameraLoop/direct"));
        std::printf("camera loop  %8.1f passes/s, direct %8.1f passes/s, module/direct %5.3f (target >= 0.95)\n",
                    module, direct, module / direct);
    }
    for (const std::string step : {"Detection", "Following"}) {
        if (!both(step)) continue;
        const double module = median(figures.at(step + "/module"));
        const double direct = median(figures.at(step + "/direct"));
        std::printf("%-12s %8.3f ms per step, direct %8.3f ms, module/direct %5.3f\n", step.c_str(), module, direct,
                    module / direct);
    }
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(g_fixture).parent_path(), ignored);
    return 0;
}
