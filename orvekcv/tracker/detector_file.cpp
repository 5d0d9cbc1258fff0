// Which detector a file holds, decided by its content rather than its name.
#include <filesystem>
#include <fstream>
#include <system_error>

#include "tracker/cascade_detector.h"
#include "tracker/detector.h"
#include "tracker/face_model_detector.h"

namespace orvekcv {

namespace {

// An ONNX model is a protobuf message whose first field is the format
// version (field 1, a varint): its first byte is 0x08. OpenCV's storage files
// (XML, YAML, JSON, each possibly gzip-compressed) never begin so.
bool looks_like_onnx(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char first = 0;
    return in.get(first) && first == 0x08;
}

}  // namespace

std::unique_ptr<Detector> load_detector(const std::string& file) {
    // OpenCV complains on stderr about a file it cannot open; a missing file
    // is an ordinary outcome here, reported by the result alone.
    std::error_code error;
    if (file.empty() || !std::filesystem::is_regular_file(file, error)) return nullptr;
    if (looks_like_onnx(file)) return FaceModelDetector::load(file);
    return CascadeDetector::load(file);
}

}  // namespace orvekcv
