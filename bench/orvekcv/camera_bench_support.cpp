/*
 * Helpers the camera benchmarks share: calling the module's exported rows in-process by name,
 * handing it strings, building scaled motion-JPEG fixtures in a per-process temporary folder, and
 * reducing timings. attach_globals must run before any row that reads the module's globals.
 * make_fixture creates the folder that remove_fixtures deletes whole.
 */
#include "camera_bench_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include "module_descriptor.h"
#include "runtime_services.h"

extern "C" FunctionEntry orvekcv_functions_exports[];
extern "C" GlobalFixup orvekcv_globals_fixup[];

namespace orvekcv::bench {

namespace {

// attach_globals points the first four rows of the module's fixup table at these four values, one
// each.
int32_t g_globals[4] = {0, 0, 320, 240};

std::filesystem::path fixture_folder() {
    return std::filesystem::temp_directory_path() / ("orvekcv-bench-" + std::to_string(::getpid()));
}

}  // namespace

void attach_globals() {
    for (int i = 0; i < 4; ++i) orvekcv_globals_fixup[i].address = &g_globals[i];
}

int32_t call(std::string_view name, std::vector<int32_t> args) {
    for (const FunctionEntry* row = orvekcv_functions_exports; row->name != nullptr; ++row) {
        // The arguments go as a pointer to the vector's first element, or null when there are
        // none; the first row whose name matches wins.
        if (name == row->name) return row->entry(nullptr, args.empty() ? nullptr : args.data());
    }
    // An unknown name ends the process, so a benchmark never runs on a missing row.
    std::fprintf(stderr, "no row %.*s\n", static_cast<int>(name.size()), name.data());
    std::exit(1);
}

int32_t call_with_name(std::string_view name, std::vector<int32_t> args, size_t slot, const std::string& text) {
    const StringId id = string_new(text.c_str());
    string_use(id);
    // `slot` must be inside `args`; the new string's id replaces whatever value was there.
    args[slot] = id;
    return call(name, args);
}

std::string make_fixture(cv::Size size, double rate) {
    std::filesystem::create_directories(fixture_folder());
    const std::string file = (fixture_folder() / ("megamind-" + std::to_string(size.width) + "x" +
                                                  std::to_string(size.height) + ".avi"))
                                 .string();
    cv::VideoCapture in(kSampleVideo, cv::CAP_FFMPEG);
    cv::VideoWriter out(file, cv::CAP_FFMPEG, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), rate, size);
    if (!in.isOpened() || !out.isOpened()) {
        std::fprintf(stderr, "cannot read %s or write %s\n", kSampleVideo.c_str(), file.c_str());
        std::exit(1);
    }
    cv::Mat frame, scaled;
    // Every frame of the sample is resized with area interpolation, then written at `rate`.
    while (in.read(frame)) {
        cv::resize(frame, scaled, size, 0, 0, cv::INTER_AREA);
        out.write(scaled);
    }
    return file;
}

void remove_fixtures() {
    std::error_code ignored;
    std::filesystem::remove_all(fixture_folder(), ignored);
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // The index is p times the count, truncated and clamped to the last; with 10 values, p = 0.95
    // gives index 9, p = 0.5 gives 5, and p = 1 gives 10, which is clamped to 9.
    return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

}  // namespace orvekcv::bench
