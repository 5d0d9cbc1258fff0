// The camera thread's loop on a file-backed camera at 320 x 240 (the sample
// video scaled down), read as fast as it decodes (ORVEK_CAMERA_FPS=0), in
// passes per second, against a direct OpenCV loop doing the same steps in the
// same run: read, mirror, detect or follow, copy. Each loop also tells how
// many passes detected and how many followed: the same work shows as the same
// split. Then one detection step and one following step through the script
// functions, against the same OpenCV calls. Prints the ratios.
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
#include "camera_bench_support.h"
#include "direct_camera_loop.h"
#include "images/image_handles.h"
#include "module_descriptor.h"
#include "runtime_services.h"

namespace {

using orvekcv::bench::call;
using orvekcv::bench::call_with_name;
using orvekcv::bench::kFaceCascade;
using orvekcv::bench::seconds_since;

const cv::Size kSize(320, 240);
constexpr int kRounds = 3;

std::string g_fixture;

void loop_module(benchmark::State& state) {
    if (call_with_name("CVINITCAMERATHREAD", {0, 320, 240, 0}, 3, kFaceCascade) != 1) {
        state.SkipWithError("the camera thread did not start");
        return;
    }
    const orvekcv::CameraLoopCounts before = orvekcv::camera_loop_counts();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) std::this_thread::sleep_for(std::chrono::seconds(1));
    const orvekcv::CameraLoopCounts after = orvekcv::camera_loop_counts();
    const double seconds = seconds_since(start);
    call("CVUNLOADCAMERATHREAD", {});
    state.counters["passes/s"] = static_cast<double>(after.passes - before.passes) / seconds;
    state.counters["detected"] = static_cast<double>(after.detections - before.detections);
    state.counters["followed"] = static_cast<double>(after.followings - before.followings);
}

void loop_direct(benchmark::State& state) {
    orvekcv::bench::DirectCameraLoop loop(g_fixture, kFaceCascade);
    loop.find_face_first();
    uint64_t passes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (std::chrono::steady_clock::now() < end) {
            if (loop.pass()) ++passes;
        }
    }
    state.counters["passes/s"] = static_cast<double>(passes) / seconds_since(start);
    state.counters["detected"] = static_cast<double>(loop.detections());
    state.counters["followed"] = static_cast<double>(loop.followings());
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
                detected[kind].push_back(run.counters.at("detected"));
                followed[kind].push_back(run.counters.at("followed"));
            } else {
                figures[kind].push_back(run.GetAdjustedRealTime());  // every run is in milliseconds
            }
        }
    }
    // Passes per second for the loops, milliseconds per step for the steps.
    std::map<std::string, std::vector<double>> figures;
    // The loops' passes that detected and that followed, round by round.
    std::map<std::string, std::vector<double>> detected, followed;
};

}  // namespace

int main(int argc, char** argv) {
    g_fixture = orvekcv::bench::make_fixture(kSize, 24.0);
    ::setenv("ORVEK_CAMERA_0", g_fixture.c_str(), 1);
    ::setenv("ORVEK_CAMERA_FPS", "0", 1);  // throughput: the file as fast as it decodes
    orvekcv::bench::attach_globals();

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
        for (const char* loop : {"module", "direct"}) {
            const std::string kind = std::string("CameraLoop/") + loop;
            std::printf("             %s passes detected / followed, round by round:", loop);
            for (size_t i = 0; i < reporter.detected.at(kind).size(); ++i) {
                std::printf(" %.0f / %.0f", reporter.detected.at(kind)[i], reporter.followed.at(kind)[i]);
            }
            std::printf("\n");
        }
    }
    for (const std::string step : {"Detection", "Following"}) {
        if (!both(step)) continue;
        const double module = median(figures.at(step + "/module"));
        const double direct = median(figures.at(step + "/direct"));
        std::printf("%-12s %8.3f ms per step, direct %8.3f ms, module/direct %5.3f\n", step.c_str(), module, direct,
                    module / direct);
    }
    benchmark::Shutdown();
    orvekcv::bench::remove_fixtures();
    return 0;
}
