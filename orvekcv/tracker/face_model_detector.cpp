#include "tracker/face_model_detector.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

namespace orvekcv {

namespace {

constexpr int kInputSide = 128;
constexpr int kBoxValues = 16;  // centre offset, size, then six key points
constexpr float kScoreThreshold = 0.75f;  // smallest face score (0 to 1) kept
constexpr float kOverlapThreshold = 0.3f;  // boxes overlapping a better one by more (IoU) are dropped

// The sigmoid turns a score logit into 0..1; comparing logits spares it.
float logit_of(float probability) { return std::log(probability / (1.0f - probability)); }

int rows_of(const cv::Mat& output) { return output.dims == 3 && output.size[0] == 1 ? output.size[1] : -1; }
int values_of(const cv::Mat& output) { return output.dims == 3 ? output.size[2] : -1; }

}  // namespace

FaceModelDetector::FaceModelDetector(cv::dnn::Net net) : net_(std::move(net)) {
    const int shape[] = {1, kInputSide, kInputSide, 3};
    input_.create(4, shape, CV_32F);
    square_.create(kInputSide, kInputSide, CV_8UC3);
}

std::unique_ptr<FaceModelDetector> FaceModelDetector::load(const std::string& file) {
    try {
        cv::dnn::Net net = cv::dnn::readNetFromONNX(file);
        if (net.empty()) return nullptr;
        std::unique_ptr<FaceModelDetector> detector(new FaceModelDetector(std::move(net)));
        if (!detector->bind_outputs()) return nullptr;
        return detector;
    } catch (const cv::Exception&) {
        return nullptr;  // unreadable, or a model that refuses our input
    }
}

// One run on a blank picture tells which output is which; a model that gives
// other shapes is another model.
bool FaceModelDetector::bind_outputs() {
    output_names_ = net_.getUnconnectedOutLayersNames();
    if (output_names_.size() != 4) return false;
    input_.setTo(0);
    net_.setInput(input_);
    net_.forward(outputs_, output_names_);
    for (Grid& grid : grids_) {
        const int rows = grid.cells * grid.cells * grid.anchors;
        for (int i = 0; i < static_cast<int>(outputs_.size()); ++i) {
            if (rows_of(outputs_[i]) != rows || outputs_[i].type() != CV_32F) continue;
            if (values_of(outputs_[i]) == 1) grid.scores_output = i;
            if (values_of(outputs_[i]) == kBoxValues) grid.boxes_output = i;
        }
        if (grid.scores_output < 0 || grid.boxes_output < 0) return false;
    }
    return true;
}

// Letterboxed: the picture scaled so that its longer side fills the input,
// the rest of the square black at the right or bottom.
double FaceModelDetector::fill_input(const cv::Mat& image) {
    const cv::Mat* color = &image;
    if (image.channels() == 1) {
        cv::cvtColor(image, color_, cv::COLOR_GRAY2BGR);
        color = &color_;
    } else if (image.channels() == 4) {
        cv::cvtColor(image, color_, cv::COLOR_BGRA2BGR);
        color = &color_;
    }
    const int side = std::max(image.cols, image.rows);
    const double scale = static_cast<double>(kInputSide) / side;
    const cv::Size size(std::clamp(static_cast<int>(std::lround(image.cols * scale)), 1, kInputSide),
                        std::clamp(static_cast<int>(std::lround(image.rows * scale)), 1, kInputSide));
    cv::resize(*color, resized_, size, 0, 0, cv::INTER_AREA);
    square_.setTo(cv::Scalar::all(0));
    resized_.copyTo(square_(cv::Rect(cv::Point(0, 0), size)));
    cv::cvtColor(square_, square_, cv::COLOR_BGR2RGB);
    cv::Mat pixels(kInputSide, kInputSide, CV_32FC3, input_.ptr<float>());
    square_.convertTo(pixels, CV_32FC3, 2.0 / 255.0, -1.0);
    return static_cast<double>(side) / kInputSide;
}

// Boxes whose score passes, in picture pixels. Rows run over the grid's
// cells row by row, the anchors of a cell one after another; a box is its
// centre's offset from the cell's centre and its size, in input pixels.
void FaceModelDetector::collect(const Grid& grid, double to_picture) {
    const float smallest_logit = logit_of(kScoreThreshold);
    const float* scores = outputs_[grid.scores_output].ptr<float>();
    const float* boxes = outputs_[grid.boxes_output].ptr<float>();
    const double cell = static_cast<double>(kInputSide) / grid.cells;
    for (int row = 0, i = 0; row < grid.cells; ++row) {
        for (int column = 0; column < grid.cells; ++column) {
            for (int anchor = 0; anchor < grid.anchors; ++anchor, ++i) {
                if (!(scores[i] >= smallest_logit)) continue;
                const float* box = boxes + static_cast<ptrdiff_t>(i) * kBoxValues;
                const double centre_x = (column + 0.5) * cell + box[0];
                const double centre_y = (row + 0.5) * cell + box[1];
                const double width = box[2], height = box[3];
                boxes_.emplace_back((centre_x - width / 2) * to_picture, (centre_y - height / 2) * to_picture,
                                    width * to_picture, height * to_picture);
                scores_.push_back(1.0f / (1.0f + std::exp(-scores[i])));
            }
        }
    }
}

void FaceModelDetector::detect(const cv::Mat& image, cv::Size minimum, std::vector<cv::Rect>& found) {
    found.clear();
    const int channels = image.channels();
    if (image.empty() || image.depth() != CV_8U || image.dims != 2 || (channels != 1 && channels != 3 && channels != 4)) {
        return;
    }
    const double to_picture = fill_input(image);
    net_.setInput(input_);
    net_.forward(outputs_, output_names_);

    boxes_.clear();
    scores_.clear();
    for (const Grid& grid : grids_) collect(grid, to_picture);
    cv::dnn::NMSBoxes(boxes_, scores_, kScoreThreshold, kOverlapThreshold, kept_);

    // Boxes of faces at the edge reach past it; the following step cuts its
    // template from inside the picture.
    const cv::Rect2d picture(0, 0, image.cols, image.rows);
    for (int index : kept_) {
        const cv::Rect2d box = boxes_[index] & picture;
        const cv::Point corner(static_cast<int>(std::lround(box.x)), static_cast<int>(std::lround(box.y)));
        const cv::Point far_corner(static_cast<int>(std::lround(box.x + box.width)),
                                   static_cast<int>(std::lround(box.y + box.height)));
        const cv::Rect inside(corner, far_corner);
        if (inside.width >= minimum.width && inside.height >= minimum.height) found.push_back(inside);
    }
}

}  // namespace orvekcv
