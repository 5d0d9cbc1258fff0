// The short-range face-detection model (BlazeFace, front camera, 128 x 128
// input) run by OpenCV's dnn module: faces at the size the model sees them,
// one box per face after overlapping boxes are suppressed.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/dnn.hpp>

#include "tracker/detector.h"

namespace orvekcv {

class FaceModelDetector final : public Detector {
public:
    // Null when `file` is not this model: OpenCV cannot read it, or it does
    // not take a 1 x 128 x 128 x 3 picture and give the four outputs.
    static std::unique_ptr<FaceModelDetector> load(const std::string& file);

    void detect(const cv::Mat& image, cv::Size minimum, std::vector<cv::Rect>& found) override;

private:
    // The model's two anchor grids: its scores and boxes come as one output
    // each per grid.
    struct Grid {
        int cells;  // per side
        int anchors;  // per cell
        int scores_output = -1;
        int boxes_output = -1;
    };

    explicit FaceModelDetector(cv::dnn::Net net);
    bool bind_outputs();
    // The picture letterboxed into the model's input; the factor from input
    // pixels back to picture pixels.
    double fill_input(const cv::Mat& image);
    void collect(const Grid& grid, double to_picture);

    cv::dnn::Net net_;
    std::array<Grid, 2> grids_{Grid{16, 2}, Grid{8, 6}};
    std::vector<cv::String> output_names_;
    cv::Mat input_;  // 1 x 128 x 128 x 3 floats, RGB in [-1, 1]
    cv::Mat color_, resized_, square_;
    std::vector<cv::Mat> outputs_;
    std::vector<cv::Rect2d> boxes_;
    std::vector<float> scores_;
    std::vector<int> kept_;
};

}  // namespace orvekcv
