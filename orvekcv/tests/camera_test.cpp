// Cameras, on file-backed stand-ins made of the sample video and of image
// sequences, checked against OpenCV reading the same files; and live sources
// through GStreamer and FFmpeg.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>

#include "module_fixture.h"

namespace orvekcv::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Unless a test is about pacing, files are read as fast as they decode, so
// that a loaded machine cannot make a reader skip frames.
class CameraTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        ::setenv("ORVEK_CAMERA_FPS", "0", 1);
    }
    void TearDown() override {
        ::unsetenv("ORVEK_CAMERA_5");
        ::unsetenv("ORVEK_CAMERA_FPS");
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

class PacedCameraTest : public CameraTest {
protected:
    // `count` pictures of 32 x 24 whose blue value is their number; the pattern.
    std::string numbered_sequence(int count) {
        for (int i = 0; i < count; ++i) {
            cv::imwrite(temp_path("n_" + std::to_string(i) + ".png"), cv::Mat(24, 32, CV_8UC3, cv::Scalar(i, 0, 0)));
        }
        return temp_path("n_%d.png");
    }
    // The number of the frame an image holds (the mirror keeps a uniform picture).
    int32_t frame_number(int32_t image) { return call("CVIMAGEGETPIXEL", {image, 3, 3}) & 0xff; }
};

struct RateCase {
    const char* name;
    const char* fps_setting;  // nullptr: unset
    bool video;               // a 20 fps video rather than an image sequence
    double expected;          // frames per second; 0 means "as fast as they decode"
};

class FileCameraRate : public PacedCameraTest, public ::testing::WithParamInterface<RateCase> {};

// A reader that asks again at once gets each frame at its time: the
// sequence's 30 fps, the video's recorded rate, or the rate set.
TEST_P(FileCameraRate, DeliversFramesAtItsRate) {
    const RateCase& c = GetParam();
    if (c.fps_setting != nullptr) {
        ::setenv("ORVEK_CAMERA_FPS", c.fps_setting, 1);
    } else {
        ::unsetenv("ORVEK_CAMERA_FPS");
    }
    std::string file = numbered_sequence(90);
    if (c.video) {
        file = temp_path("twenty.avi");
        cv::VideoWriter out(file, cv::CAP_FFMPEG, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 20.0, cv::Size(32, 24));
        ASSERT_TRUE(out.isOpened());
        for (int i = 0; i < 60; ++i) out.write(cv::Mat(24, 32, CV_8UC3, cv::Scalar(i * 4, 0, 0)));
    }
    const int32_t camera = open_file_camera(file);
    ASSERT_GT(camera, 0);
    const int32_t image = call("CVIMAGECOLORNEW", {32, 24});
    // Frames taken in a window of 1.5 s: a late wake-up at its end costs
    // one frame, not the rate.
    const auto start = Clock::now();
    int frames = 0;
    for (; seconds_since(start) < 1.5; ++frames) call("CVCAMERAGETFRAME", {camera, image});
    const double rate = frames / 1.5;
    if (c.expected > 0) {
        EXPECT_NEAR(rate, c.expected, c.expected * 0.1);
    } else {
        EXPECT_GT(rate, 60.0) << "an unpaced file was paced";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FileCameraRate,
                         ::testing::Values(RateCase{"SequenceAtThirty", nullptr, false, 30.0},
                                           RateCase{"VideoAtItsRecordedRate", nullptr, true, 20.0},
                                           RateCase{"RateSet", "15", false, 15.0},
                                           RateCase{"Unpaced", "0", false, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A reader that takes 100 ms a frame gets the frame that is due, about every
// third one, not every frame ever later.
TEST_F(PacedCameraTest, SlowReaderGetsTheFrameThatIsDue) {
    ::unsetenv("ORVEK_CAMERA_FPS");
    const std::string sequence = numbered_sequence(200);
    const auto opening = Clock::now();
    const int32_t camera = open_file_camera(sequence);
    ASSERT_GT(camera, 0);
    const auto opened = Clock::now();
    const int32_t image = call("CVIMAGECOLORNEW", {32, 24});
    std::vector<int32_t> numbers;
    for (int i = 0; i < 8; ++i) {
        std::this_thread::sleep_for(100ms);
        call("CVCAMERAGETFRAME", {camera, image});
        numbers.push_back(frame_number(image));
    }
    const double at_most = seconds_since(opening) * 30.0;
    const double at_least = seconds_since(opened) * 30.0;
    for (size_t i = 1; i < numbers.size(); ++i) EXPECT_GE(numbers[i] - numbers[i - 1], 2) << "frame " << i;
    // The last frame is the one due now: none from the future, and none
    // older than the reader's own step.
    EXPECT_LE(numbers.back(), at_most + 1.0);
    EXPECT_GE(numbers.back(), at_least - 4.0);
}

struct UnopenableCase {
    const char* name;
    std::string source;  // "<port>" stands for a port that nobody serves
};

class UnopenableSource : public CameraTest, public ::testing::WithParamInterface<UnopenableCase> {};

// A port that was bound and closed again: nobody listens there.
int closed_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

TEST_P(UnopenableSource, GivesMinusOneWithinAFewSeconds) {
    std::string source = GetParam().source;
    if (const size_t at = source.find("<port>"); at != std::string::npos) {
        source.replace(at, 6, std::to_string(closed_port()));
    }
    const auto start = Clock::now();
    EXPECT_EQ(open_file_camera(source), -1);
    EXPECT_LT(seconds_since(start), 10.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnopenableSource,
                         ::testing::Values(UnopenableCase{"MalformedPipeline", "gst:videotestsrc ! ! no-such-element"},
                                           UnopenableCase{"PipelineWithoutAppsink", "gst:videotestsrc ! fakesink"},
                                           UnopenableCase{"ClosedPort", "http://127.0.0.1:<port>/video"},
                                           UnopenableCase{"ClosedRtspPort", "rtsp://127.0.0.1:<port>/camera"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A live GStreamer test source opens as a camera of its own size and hands
// out fresh frames at its rate.
TEST_F(CameraTest, GStreamerPipelineIsALiveCamera) {
    const int32_t camera = open_file_camera(
        "gst:videotestsrc is-live=true pattern=ball ! video/x-raw,width=160,height=120,framerate=30/1 ! "
        "videoconvert ! appsink");
    ASSERT_GT(camera, 0);
    call("CVCAMERASETSIZE", {camera, 320, 240});
    ASSERT_EQ(call("CVCAMERAGETWIDTH", {camera}), 160);
    ASSERT_EQ(call("CVCAMERAGETHEIGHT", {camera}), 120);
    const int32_t image = call("CVIMAGECOLORNEW", {160, 120});
    call("CVCAMERAGETFRAME", {camera, image});
    const auto start = Clock::now();
    int frames = 0;
    for (; seconds_since(start) < 1.5; ++frames) call("CVCAMERAGETFRAME", {camera, image});
    EXPECT_NEAR(frames / 1.5, 30.0, 3.0);
    call("CVCAMERADESTROY", {camera});
}

// Pictures of other sizes than the first (the camera's) are scaled to it,
// whether they grow, shrink or come down to one pixel.
TEST_F(CameraTest, SequenceWhosePicturesChangeSizeKeepsTheCameraSize) {
    const cv::Size sizes[] = {{320, 240}, {100, 50}, {640, 480}, {1, 1}, {320, 240}, {300, 20}, {2, 700}};
    for (size_t i = 0; i < std::size(sizes); ++i) {
        cv::imwrite(temp_path("sized_" + std::to_string(i) + ".png"), cv::Mat(sizes[i], CV_8UC3, cv::Scalar(5, 6, 7)));
    }
    const int32_t camera = open_file_camera(temp_path("sized_%d.png"));
    ASSERT_GT(camera, 0);
    EXPECT_EQ(call("CVCAMERAGETWIDTH", {camera}), 320);
    EXPECT_EQ(call("CVCAMERAGETHEIGHT", {camera}), 240);
    const int32_t image = call("CVIMAGECOLORNEW", {320, 240});
    for (size_t i = 0; i < 2 * std::size(sizes); ++i) {
        call("CVIMAGESETPIXEL", {image, 319, 239, 0});
        call("CVCAMERAGETFRAME", {camera, image});
        EXPECT_EQ(call("CVIMAGEGETPIXEL", {image, 319, 239}), 0x070605) << "frame " << i;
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
