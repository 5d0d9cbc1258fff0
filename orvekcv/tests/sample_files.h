// The real pictures, video and face cascades the tests run on, as the Debian
// packages opencv-doc and opencv-data install them, and the face-detection
// model as scripts/setup fetches it.
#pragma once

#include <string>

namespace orvekcv::testing {

inline const std::string kSampleData = "/usr/share/doc/opencv-doc/examples/data";
inline const std::string kMessi = kSampleData + "/messi5.jpg";
inline const std::string kMegamind = kSampleData + "/Megamind.avi";
inline const std::string kCascades = "/usr/share/opencv4/haarcascades";
inline const std::string kFaceCascade = kCascades + "/haarcascade_frontalface_alt.xml";
inline const std::string kDefaultFaceCascade = kCascades + "/haarcascade_frontalface_default.xml";
inline const std::string kFaceModel = ORVEK_FACE_MODEL;  // set by the build

}  // namespace orvekcv::testing
