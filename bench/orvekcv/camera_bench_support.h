// What the camera benchmarks share: the module's rows called in-process (the
// module's objects are linked in, so that the loop's counters can be read),
// and the sample video scaled to a camera's size as a motion-JPEG file.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <opencv2/core.hpp>

namespace orvekcv::bench {

inline const std::string kSampleVideo = "/usr/share/doc/opencv-doc/examples/data/Megamind.avi";
inline const std::string kFaceCascade = "/usr/share/opencv4/haarcascades/haarcascade_frontalface_alt.xml";
// The face-detection model that scripts/setup fetches into the source tree.
inline const std::string kFaceModel = ORVEK_FACE_MODEL;

// Points the module's globals at storage of the benchmark's own.
void attach_globals();

int32_t call(std::string_view name, std::vector<int32_t> args);
// With a string made for `slot` that carries the one use a call receives.
int32_t call_with_name(std::string_view name, std::vector<int32_t> args, size_t slot, const std::string& text);

// The sample video scaled to `size`, recorded at `rate` frames per second, in
// a temporary folder that remove_fixtures() removes.
std::string make_fixture(cv::Size size, double rate);
void remove_fixtures();

// Rates are worked out from the wall clock: Google Benchmark's divide by the
// CPU time of the timing thread, which sleeps while the camera thread works.
double seconds_since(std::chrono::steady_clock::time_point start);
// The value at fraction `p` (0 to 1) of `values` in ascending order; 0 for none.
double percentile(std::vector<double> values, double p);

}  // namespace orvekcv::bench
