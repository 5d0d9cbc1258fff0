// OpenCV reads a cascade's indices and rectangles without checking them
// against each other, and detection then reads outside its tables. This
// check walks the file once, as it is read, and says whether they fit.
#pragma once

#include <string>

namespace orvekcv {

// True when every feature index, child index and rectangle of the cascade in
// `file` lies in range and the feature type matches the features: HAAR with
// rectangle lists, LBP with one 3 x 3 block rectangle each. Old-format Haar
// cascades (trees of nodes with their features inline) are checked too.
bool cascade_is_consistent(const std::string& file);

}  // namespace orvekcv
