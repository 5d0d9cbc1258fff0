// How old the face position is that scripts read: with a file camera paced at
// 30 fps, the age of the frame behind each CAMERA_X write (from the moment
// the camera delivered the frame to the write), median and 95th percentile,
// and passes per second, at 320 x 240 and 640 x 480.
//
// The reference, measured in the same run, is the floor: one pass of the same
// loop on the same file read as fast as it decodes (ORVEK_CAMERA_FPS=0), where
// the frame behind a write is exactly one pass old (its 95th percentile, as
// passes that detect take longer than passes that follow). A frame cannot be
// published sooner than one pass after it came, nor, when a pass is slower
// than the camera, later than one pass plus one frame interval.
// Targets: 95th percentile within that bound; at 320 x 240, passes per second
// at least 0.95 x the camera's rate.
//
// Usage: orvekcv_camera_latency_bench [DETECTOR...]   (a Haar cascade XML or
// a face-detection model the module reads; the frontal-face cascade and the
// face-detection model when none is given)
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "camera/camera_thread.h"
#include "camera_bench_support.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using orvekcv::bench::call;
using orvekcv::bench::call_with_name;
using orvekcv::bench::percentile;

constexpr double kCameraRate = 30.0;
constexpr auto kPacedRun = 6s;
constexpr auto kUnpacedRun = 3s;
constexpr size_t kMostWrites = 1 << 16;

// Ages of the frames behind the writes, in seconds, filled on the camera thread.
std::vector<double> g_ages(kMostWrites);
std::atomic<size_t> g_writes{0};

void record_write(Clock::time_point delivered) {
    const size_t at = g_writes.fetch_add(1, std::memory_order_relaxed);
    if (at < g_ages.size()) g_ages[at] = std::chrono::duration<double>(Clock::now() - delivered).count();
}

struct Run {
    double passes_per_second = 0.0;
    std::vector<double> ages;
};

// The camera thread on camera 0 for `length`, from after its start.
bool run_loop(const std::string& detector, cv::Size size, std::chrono::seconds length, Run& run) {
    if (call_with_name("CVINITCAMERATHREAD", {0, size.width, size.height, 0}, 3, detector) != 1) return false;
    g_writes.store(0);
    const uint64_t passes = orvekcv::camera_loop_passes();
    const auto start = Clock::now();
    std::this_thread::sleep_for(length);
    const size_t writes = std::min(g_writes.load(), g_ages.size());
    const double seconds = orvekcv::bench::seconds_since(start);
    run.passes_per_second = static_cast<double>(orvekcv::camera_loop_passes() - passes) / seconds;
    call("CVUNLOADCAMERATHREAD", {});
    run.ages.assign(g_ages.begin(), g_ages.begin() + static_cast<std::ptrdiff_t>(writes));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> detectors(argv + 1, argv + argc);
    if (detectors.empty()) detectors = {orvekcv::bench::kFaceCascade, orvekcv::bench::kFaceModel};
    orvekcv::bench::attach_globals();
    orvekcv::set_face_write_observer(record_write);
    // The table comes last: the camera thread's own lines would break it up.
    std::vector<std::string> rows;
    int status = 0;
    for (const cv::Size size : {cv::Size(320, 240), cv::Size(640, 480)}) {
        const std::string fixture = orvekcv::bench::make_fixture(size, kCameraRate);
        ::setenv("ORVEK_CAMERA_0", fixture.c_str(), 1);
        for (const std::string& detector : detectors) {
            Run unpaced, paced;
            ::setenv("ORVEK_CAMERA_FPS", "0", 1);
            const bool ran = run_loop(detector, size, kUnpacedRun, unpaced);
            ::unsetenv("ORVEK_CAMERA_FPS");
            if (!ran || !run_loop(detector, size, kPacedRun, paced)) {
                std::fprintf(stderr, "%s: the camera thread did not start\n", detector.c_str());
                status = 1;
                continue;
            }
            const double pass = percentile(unpaced.ages, 0.95);
            const double bound = pass + 1.0 / kCameraRate;
            const double p95 = percentile(paced.ages, 0.95);
            const std::string name = std::filesystem::path(detector).filename().string();
            const std::string shown = std::to_string(size.width) + "x" + std::to_string(size.height);
            char row[256];
            std::snprintf(row, sizeof row, "%-34s %-9s %8.1f %6.1fms %6.1fms %6.1fms %10.3f %9.3f", name.c_str(),
                          shown.c_str(), paced.passes_per_second, 1000.0 * percentile(paced.ages, 0.5),
                          1000.0 * p95, 1000.0 * pass, p95 / bound, paced.passes_per_second / kCameraRate);
            rows.emplace_back(row);
        }
    }
    std::printf("\n%-34s %-9s %8s %8s %8s %8s %10s %9s\n", "detector", "size", "passes/s", "median", "p95",
                "floor", "p95/bound", "rate/cam");
    for (const std::string& row : rows) std::printf("%s\n", row.c_str());
    std::printf("floor: one pass (95th percentile) of the loop with the file read as fast as it decodes; bound: "
                "floor + one frame interval (33.3 ms). Targets: p95/bound <= 1; rate/cam >= 0.95 at 320x240.\n");
    orvekcv::set_face_write_observer(nullptr);
    orvekcv::bench::remove_fixtures();
    return status;
}
