#include "tracker/cascade_check.h"

#include <cmath>
#include <optional>
#include <vector>

#include <opencv2/core.hpp>

namespace orvekcv {

namespace {

// Haar features sum at most three weighted rectangles; OpenCV keeps room for
// no more.
constexpr size_t kMostHaarRects = 3;
// LBP codes are 8 bits: their category subsets must cover 256 values.
constexpr int kLbpCategories = 256;

struct Window {
    int width = 0;
    int height = 0;
};

// The numbers of a sequence node, or nothing when it is no sequence of numbers.
std::optional<std::vector<double>> numbers(const cv::FileNode& node) {
    if (!node.isSeq()) return std::nullopt;
    std::vector<double> values;
    values.reserve(node.size());
    for (const cv::FileNode& element : node) {
        if (!element.isInt() && !element.isReal()) return std::nullopt;
        values.push_back(element.real());
    }
    return values;
}

bool is_index(double value, size_t count) {
    return value >= 0 && value < static_cast<double>(count) && std::floor(value) == value;
}

// A child of node `node` among `nodes` internal nodes and `leaves` leaves:
// above 0 a later internal node (so that no walk can loop), else leaf -child.
bool is_child(double child, size_t node, size_t nodes, size_t leaves) {
    if (child > 0) return is_index(child, nodes) && child > static_cast<double>(node);
    return is_index(-child, leaves);
}

// One rectangle of a Haar feature: x, y, width, height, weight. A tilted
// rectangle stands on its corner (x, y) and reaches h to the left, w to the
// right and w + h down.
bool haar_rect_fits(const std::vector<double>& r, bool tilted, const Window& window) {
    if (r.size() != 5) return false;
    const double x = r[0], y = r[1], w = r[2], h = r[3];
    if (x < 0 || y < 0 || w <= 0 || h <= 0) return false;
    if (tilted) return x - h >= 0 && x + w <= window.width && y + w + h <= window.height;
    return x + w <= window.width && y + h <= window.height;
}

bool haar_feature_fits(const cv::FileNode& feature, const Window& window) {
    const cv::FileNode rects = feature["rects"];
    if (!rects.isSeq() || rects.empty() || rects.size() > kMostHaarRects) return false;
    const bool tilted = static_cast<int>(feature["tilted"]) != 0;
    for (const cv::FileNode& rect : rects) {
        const auto values = numbers(rect);
        if (!values || !haar_rect_fits(*values, tilted, window)) return false;
    }
    return true;
}

// An LBP feature compares the centre block of a 3 x 3 grid of w x h blocks
// with its neighbours.
bool lbp_feature_fits(const cv::FileNode& feature, const Window& window) {
    const auto r = numbers(feature["rect"]);
    if (!r || r->size() != 4) return false;
    const double x = (*r)[0], y = (*r)[1], w = (*r)[2], h = (*r)[3];
    return x >= 0 && y >= 0 && w > 0 && h > 0 && x + 3 * w <= window.width && y + 3 * h <= window.height;
}

// A weak classifier: `step` numbers per internal node (left child, right
// child, feature index, then the threshold or the category subset), and its
// leaf values.
bool weak_classifier_fits(const cv::FileNode& classifier, size_t step, size_t features) {
    const auto nodes = numbers(classifier["internalNodes"]);
    const auto leaves = numbers(classifier["leafValues"]);
    if (!nodes || !leaves || nodes->empty() || leaves->empty() || nodes->size() % step != 0) return false;
    const size_t count = nodes->size() / step;
    for (size_t node = 0; node < count; ++node) {
        const double* values = nodes->data() + node * step;
        if (!is_child(values[0], node, count, leaves->size()) || !is_child(values[1], node, count, leaves->size()) ||
            !is_index(values[2], features)) {
            return false;
        }
    }
    return true;
}

bool stages_fit(const cv::FileNode& stages, size_t step, size_t features) {
    if (!stages.isSeq() || stages.empty()) return false;
    for (const cv::FileNode& stage : stages) {
        const cv::FileNode classifiers = stage["weakClassifiers"];
        if (!classifiers.isSeq() || classifiers.empty()) return false;
        for (const cv::FileNode& classifier : classifiers) {
            if (!weak_classifier_fits(classifier, step, features)) return false;
        }
    }
    return true;
}

bool current_format_fits(const cv::FileNode& cascade) {
    const Window window{static_cast<int>(cascade["width"]), static_cast<int>(cascade["height"])};
    if (window.width <= 0 || window.height <= 0) return false;
    const std::string type = static_cast<std::string>(cascade["featureType"]);
    const int categories = static_cast<int>(cascade["featureParams"]["maxCatCount"]);
    const bool haar = type == "HAAR" || type == "haar";
    const bool lbp = type == "LBP" || type == "lbp";
    if ((haar && categories != 0) || (lbp && categories != kLbpCategories) || (!haar && !lbp)) return false;

    const cv::FileNode features = cascade["features"];
    if (!features.isSeq() || features.empty()) return false;
    for (const cv::FileNode& feature : features) {
        if (haar ? !haar_feature_fits(feature, window) : !lbp_feature_fits(feature, window)) return false;
    }
    const size_t step = categories > 0 ? 3 + (categories + 31) / 32 : 4;
    return stages_fit(cascade["stages"], step, features.size());
}

// A node of an old-format tree names its children by index within the tree
// (left_node, right_node) or ends in a value (left_val, right_val).
bool old_child_fits(const cv::FileNode& node, const char* child_key, const char* value_key, size_t index,
                    size_t count) {
    const cv::FileNode child = node[child_key];
    if (child.empty()) return !node[value_key].empty();
    if (!child.isInt()) return false;
    const double value = child.real();
    return is_index(value, count) && value > static_cast<double>(index);
}

bool old_format_fits(const cv::FileNode& cascade) {
    const auto size = numbers(cascade["size"]);
    if (!size || size->size() != 2) return false;
    const Window window{static_cast<int>((*size)[0]), static_cast<int>((*size)[1])};
    if (window.width <= 0 || window.height <= 0) return false;
    const cv::FileNode stages = cascade["stages"];
    if (!stages.isSeq() || stages.empty()) return false;
    for (const cv::FileNode& stage : stages) {
        const cv::FileNode trees = stage["trees"];
        if (!trees.isSeq() || trees.empty()) return false;
        for (const cv::FileNode& tree : trees) {
            if (!tree.isSeq() || tree.empty()) return false;
            size_t index = 0;
            for (const cv::FileNode& node : tree) {
                if (!haar_feature_fits(node["feature"], window) ||
                    !old_child_fits(node, "left_node", "left_val", index, tree.size()) ||
                    !old_child_fits(node, "right_node", "right_val", index, tree.size())) {
                    return false;
                }
                ++index;
            }
        }
    }
    return true;
}

}  // namespace

bool cascade_is_consistent(const std::string& file) {
    try {
        cv::FileStorage storage(file, cv::FileStorage::READ);
        if (!storage.isOpened()) return false;
        const cv::FileNode cascade = storage.getFirstTopLevelNode();
        if (!cascade["stageType"].empty()) return current_format_fits(cascade);
        return old_format_fits(cascade);
    } catch (const cv::Exception&) {
        return false;
    }
}

}  // namespace orvekcv
