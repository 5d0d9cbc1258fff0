// Trackers made from the face-detection model, on real pictures: the face
// where the cascade finds it, nothing where there is none, the sample video's
// faces, and files that only look like the model.
#include <fstream>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include "module_fixture.h"

namespace orvekcv::testing {
namespace {

class FaceModelTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        model_ = call_with_string("CVTRACKERNEW", {0}, 0, kFaceModel);
        ASSERT_GT(model_, 0) << "no face model at " << kFaceModel << " (scripts/setup fetches it)";
    }

    // A module image of `picture`, through a file: faster than pixel by pixel.
    int32_t image_of(const cv::Mat& picture) {
        const std::string file = temp_path("picture.png");
        cv::imwrite(file, picture);
        return load(file);
    }

    // The detection step of `tracker` on `image`: the rectangle, or none.
    std::optional<cv::Rect> detect(int32_t tracker, int32_t image) {
        const int32_t rect = call("CVRECTNEW", {-1, -1, -1, -1});
        call("CVTRACKERFINDPATTERN", {tracker, image, rect});
        if (call("CVTRACKERISTRACKING", {tracker}) != 1) return std::nullopt;
        return cv::Rect(call("CVRECTGETX", {rect}), call("CVRECTGETY", {rect}), call("CVRECTGETWIDTH", {rect}),
                        call("CVRECTGETHEIGHT", {rect}));
    }

    int32_t model_ = 0;
};

cv::Point centre(const cv::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// On the whole of messi5.jpg the face is 44 pixels of 548, about 10 pixels
// of the model's 128-pixel input: too small for a short-range model. The
// players' square, enlarged half again, shows it at a size both detectors
// take. The model's box holds the face more tightly than the cascade's, so
// the centres agree within a fifth of the face.
TEST_F(FaceModelTest, FindsTheFaceWhereTheCascadeDoes) {
    cv::Mat players;
    cv::resize(cv::imread(kMessi)(cv::Rect(146, 12, 200, 200)), players, cv::Size(300, 300), 0, 0, cv::INTER_CUBIC);
    const int32_t image = image_of(players);
    const auto by_model = detect(model_, image);
    const auto by_cascade = detect(call_with_string("CVTRACKERNEW", {0}, 0, kFaceCascade), image);
    ASSERT_TRUE(by_model && by_cascade);
    EXPECT_GE(by_model->width, 40);
    EXPECT_LE(cv::norm(centre(*by_model) - centre(*by_cascade)), by_cascade->width / 5.0)
        << "model " << *by_model << ", cascade " << *by_cascade;
}

TEST_F(FaceModelTest, FindsNothingWithoutAFace) {
    const cv::Mat messi = cv::imread(kMessi);
    cv::Mat noise(240, 320, CV_8UC3);
    cv::randu(noise, 0, 256);
    const std::vector<std::pair<const char*, cv::Mat>> pictures = {
        {"the pitch below the players", messi(cv::Rect(0, 280, 200, 60)).clone()},
        {"the crowd above them", messi(cv::Rect(0, 0, 140, 140)).clone()},
        {"noise", noise},
        {"black", cv::Mat(240, 320, CV_8UC3, cv::Scalar::all(0))},
    };
    for (const auto& [name, picture] : pictures) {
        const int32_t rect = call("CVRECTNEW", {1, 2, 3, 4});
        call("CVTRACKERFINDPATTERN", {model_, image_of(picture), rect});
        EXPECT_EQ(call("CVTRACKERISTRACKING", {model_}), 0) << name;
        EXPECT_EQ(call("CVRECTGETX", {rect}), -1) << name;
        EXPECT_EQ(call("CVRECTGETWIDTH", {rect}), -1) << name;
    }
}

// Ten frames spread over the sample video, each holding the face: each
// gives a face of at least the tracker's minimum size inside the frame, and
// a gray copy of a frame a face too.
TEST_F(FaceModelTest, FindsTheFaceInTheSampleVideo) {
    cv::VideoCapture video(kMegamind);
    cv::Mat frame;
    for (int index = 0; video.read(frame); ++index) {
        if (index % 27 != 13) continue;
        const auto face = detect(model_, image_of(frame));
        ASSERT_TRUE(face) << "frame " << index;
        EXPECT_GE(std::min(face->width, face->height), 40) << "frame " << index;
        EXPECT_EQ(*face & cv::Rect(0, 0, frame.cols, frame.rows), *face) << "frame " << index;
        if (index == 13) {
            cv::Mat gray;
            cv::cvtColor(frame, gray, cv::COLOR_BGR2GRAY);
            EXPECT_TRUE(detect(model_, image_of(gray))) << "frame " << index << " in gray";
        }
    }
}

// Images of every size down to a single pixel and thin lines: nothing found,
// nothing broken.
TEST_F(FaceModelTest, TakesImagesOfAnySize) {
    for (const cv::Size size : {cv::Size(1, 1), cv::Size(2000, 1), cv::Size(1, 2000), cv::Size(3, 700)}) {
        const int32_t rect = call("CVRECTNEW", {-1, -1, -1, -1});
        call("CVTRACKERFINDPATTERN", {model_, call("CVIMAGECOLORNEW", {size.width, size.height}), rect});
        call("CVTRACKERFINDPATTERN", {model_, call("CVIMAGEGRAYNEW", {size.width, size.height}), rect});
        EXPECT_EQ(call("CVTRACKERISTRACKING", {model_}), 0) << size;
    }
}

struct NotTheModel {
    const char* name;
    // The file's bytes from the model's: its first `keep` bytes, or, when
    // `keep` is 0, `random` random bytes after `first` (0: no first byte).
    size_t keep;
    size_t random;
    char first;
};

class ModelLookalikes : public ModuleTest, public ::testing::WithParamInterface<NotTheModel> {};

TEST_P(ModelLookalikes, AreRefusedWithMinusThree) {
    const NotTheModel& c = GetParam();
    const std::string file = temp_path("model.onnx");
    std::string bytes;
    if (c.keep > 0) {
        std::ifstream in(kFaceModel, std::ios::binary);
        bytes.resize(c.keep);
        in.read(bytes.data(), static_cast<std::streamsize>(c.keep));
        ASSERT_EQ(static_cast<size_t>(in.gcount()), c.keep) << "no face model at " << kFaceModel;
    } else if (c.random > 0) {
        cv::Mat noise(1, static_cast<int>(c.random), CV_8U);
        cv::randu(noise, 0, 256);
        if (c.first != 0) noise.at<uint8_t>(0) = static_cast<uint8_t>(c.first);
        bytes.assign(noise.ptr<char>(), c.random);
    }
    if (c.keep > 0 || c.random > 0) std::ofstream(file, std::ios::binary) << bytes;
    EXPECT_EQ(call_with_string("CVTRACKERNEW", {0}, 0, file), -3);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModelLookalikes,
                         ::testing::Values(NotTheModel{"Missing", 0, 0, 0},
                                           NotTheModel{"TruncatedToItsHeader", 100, 0, 0},
                                           NotTheModel{"TruncatedToHalf", 221000, 0, 0},
                                           NotTheModel{"CutByOneByte", 442004, 0, 0},
                                           NotTheModel{"RandomBytes", 0, 50000, 0},
                                           NotTheModel{"RandomBytesWithTheModelsFirstByte", 0, 50000, 0x08}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each cycle loads the module, makes a tracker from the model, detects and
// unloads: the leak checker at the end of the run sees whatever a cycle kept.
TEST_F(FaceModelTest, LoadsUsesAndUnloadsManyTimes) {
    const std::string face = temp_path("face.png");
    cv::VideoCapture video(kMegamind);
    cv::Mat frame;
    for (int index = 0; index <= 13; ++index) ASSERT_TRUE(video.read(frame));
    cv::imwrite(face, frame);
    for (int cycle = 0; cycle < 8; ++cycle) {
        module_.reset();
        module_ = orvek::load_module("orvekcv", {ORVEKCV_MODULE_DIR}, {});
        const int32_t tracker = call_with_string("CVTRACKERNEW", {0}, 0, kFaceModel);
        ASSERT_GT(tracker, 0) << "cycle " << cycle;
        ASSERT_TRUE(detect(tracker, load(face))) << "cycle " << cycle;
    }
}

}  // namespace
}  // namespace orvekcv::testing
