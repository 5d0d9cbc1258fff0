// Cameras, on file-backed stand-ins made of the sample video and of image
// sequences, checked against OpenCV reading the same files.
#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <fstream>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>

#include "module_fixture.h"

namespace orvekcv::testing {
namespace {

class CameraTest : public ModuleTest {
protected:
    void TearDown() override {
        ::unsetenv("ORVEK_CAMERA_5");
        ModuleTest::TearDown();
    }
    // Camera 5 stands for `file`.
    int32_t open_file_camera(const std::string& file) {
        ::setenv("ORVEK_CAMERA_5", file.c_str(), 1);
        return call("CVCAMERANEW", {5});
    }
};

TEST_F(CameraTest, IndexWithoutCameraGivesMinusOne) {
    ::unsetenv("ORVEK_CAMERA_99");
    EXPECT_EQ(call("CVCAMERANEW", {99}), -1);
    EXPECT_EQ(open_file_camera(temp_path("missing.avi")), -1);
}

// The head of the sample video: the container opens, no frame decodes.
TEST_F(CameraTest, FileWithoutFramesGivesMinusTwo) {
    std::ifstream in(kMegamind, std::ios::binary);
    std::string head(16384, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    const std::string file = temp_path("head.avi");
    std::ofstream(file, std::ios::binary).write(head.data(), static_cast<std::streamsize>(head.size()));
    EXPECT_EQ(open_file_camera(file), -2);
}

TEST_F(CameraTest, FileBackedCameraRefusesOtherSizes) {
    const int32_t camera = open_file_camera(kMegamind);
    ASSERT_GT(camera, 0);
    call("CVCAMERASETSIZE", {camera, 320, 240});
    EXPECT_EQ(call("CVCAMERAGETWIDTH", {camera}), 720);
    EXPECT_EQ(call("CVCAMERAGETHEIGHT", {camera}), 528);
    call("CVCAMERADESTROY", {camera});
    EXPECT_EQ(call("CVCAMERAGETWIDTH", {camera}), -1);
}

// CVCAMERANEW drops the first frame, so the camera's first frame is the
// file's second, mirrored about the vertical axis, rows in place.
TEST_F(CameraTest, FramesAreTheFilesFramesMirrored) {
    cv::VideoCapture direct(kMegamind);
    cv::Mat first, second, third;
    ASSERT_TRUE(direct.read(first) && direct.read(second) && direct.read(third));

    const int32_t camera = open_file_camera(kMegamind);
    ASSERT_GT(camera, 0);
    const int32_t image = call("CVIMAGECOLORNEW", {720, 528});
    call("CVCAMERAGETFRAME", {camera, image});
    const cv::Mat frame = get_image(image);
    ASSERT_FALSE(frame.empty());
    for (int y : {0, 100, 527}) {
        for (int x : {0, 1, 200, 719}) {
            EXPECT_EQ(frame.at<cv::Vec3b>(y, x), second.at<cv::Vec3b>(y, 719 - x)) << "x " << x << ", y " << y;
        }
    }
    cv::Mat mirrored;
    cv::flip(second, mirrored, 1);
    EXPECT_TRUE(same_pixels(mirrored, frame));

    call("CVCAMERAGETFRAME", {camera, image});
    cv::flip(third, mirrored, 1);
    EXPECT_TRUE(same_pixels(mirrored, get_image(image)));
}

// An image that does not fit the frame, by size or by channels, stays as it was.
TEST_F(CameraTest, FrameIntoAMisfittingImageLeavesItAlone) {
    const int32_t camera = open_file_camera(kMegamind);
    ASSERT_GT(camera, 0);
    const cv::Mat small(4, 4, CV_8UC3, cv::Scalar(1, 2, 3));
    const cv::Mat gray(528, 720, CV_8UC1, cv::Scalar(9));
    const int32_t small_image = put_image(small);
    const int32_t gray_image = put_image(gray);
    call("CVCAMERAGETFRAME", {camera, small_image});
    call("CVCAMERAGETFRAME", {camera, gray_image});
    EXPECT_TRUE(same_pixels(small, get_image(small_image)));
    EXPECT_EQ(call("CVIMAGEGETPIXEL", {gray_image, 700, 500}), 9);
}

// A numbered image sequence of three distinct pictures starts over at its end.
TEST_F(CameraTest, ImageSequenceStartsOverAtItsEnd) {
    const cv::Scalar colours[] = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(cv::imwrite(temp_path("frame_" + std::to_string(i) + ".png"), cv::Mat(24, 32, CV_8UC3, colours[i])));
    }
    const int32_t camera = open_file_camera(temp_path("frame_%d.png"));
    ASSERT_GT(camera, 0);
    EXPECT_EQ(call("CVCAMERAGETWIDTH", {camera}), 32);
    EXPECT_EQ(call("CVCAMERAGETHEIGHT", {camera}), 24);
    const int32_t image = call("CVIMAGECOLORNEW", {32, 24});
    // Frame 0 went to CVCAMERANEW.
    for (int expected : {1, 2, 0, 1, 2, 0, 1}) {
        call("CVCAMERAGETFRAME", {camera, image});
        const cv::Scalar& c = colours[expected];
        EXPECT_EQ(call("CVIMAGEGETPIXEL", {image, 5, 5}),
                  static_cast<int32_t>(c[2]) * 65536 + static_cast<int32_t>(c[1]) * 256 + static_cast<int32_t>(c[0]))
            << "expected frame " << expected;
    }
}

// Unloading the module while its camera thread runs stops the thread before
// the registry and the globals it uses go away.
TEST_F(CameraTest, UnloadingStopsARunningCameraThread) {
    ::setenv("ORVEK_CAMERA_5", kMegamind.c_str(), 1);
    const std::string path = module_->path();
    ::testing::internal::CaptureStdout();
    const int32_t started = call_with_string("CVINITCAMERATHREAD", {5, 320, 240, 0}, 3, kFaceCascade);
    int32_t* camera_x = module_->global("CAMERA_X");
    const int32_t x = camera_x != nullptr ? std::atomic_ref<int32_t>(*camera_x).load() : 0;
    module_.reset();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(started, 1);
    EXPECT_GT(x, 0);
    // "thread end code. " ends the start's own pass; the stopped thread
    // leaves without a word.
    size_t ends = 0;
    for (size_t at = 0; (at = printed.find("thread end code. \n", at)) != std::string::npos; ++at) ++ends;
    EXPECT_EQ(ends, 1u) << printed;
    EXPECT_EQ(::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

}  // namespace
}  // namespace orvekcv::testing
