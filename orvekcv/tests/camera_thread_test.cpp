// The camera thread on file-backed cameras. The module's objects are linked
// in, so that the handle registry can be counted: a start and stop must give
// back every object they made.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include "camera/camera_thread.h"
#include "handles/handle_registry.h"
#include "module_descriptor.h"
#include "runtime_services.h"
#include "sample_files.h"
#include "string_accounting.h"

extern "C" FunctionEntry orvekcv_functions_exports[];
extern "C" GlobalFixup orvekcv_globals_fixup[];

namespace orvekcv::testing {
namespace {

using namespace std::chrono_literals;

int open_descriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// The largest detection's centre in `picture`, the later one on equal areas.
cv::Point face_centre(const cv::Mat& picture) {
    cv::CascadeClassifier cascade(kFaceCascade);
    std::vector<cv::Rect> found;
    cascade.detectMultiScale(picture, found, 1.1, 1, cv::CASCADE_DO_CANNY_PRUNING, cv::Size(40, 40));
    cv::Rect largest(-1, -1, -1, -1);
    int64_t largest_area = 0;
    for (const cv::Rect& r : found) {
        if (int64_t{r.width} * r.height >= largest_area) {
            largest = r;
            largest_area = int64_t{r.width} * r.height;
        }
    }
    return {largest.x + largest.width / 2, largest.y + largest.height / 2};
}

class CameraThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 4; ++i) orvekcv_globals_fixup[i].address = &globals_[i];
        temp_dir_ = std::filesystem::temp_directory_path() / ("orvekcv-thread-" + std::to_string(::getpid()));
        std::filesystem::create_directories(temp_dir_);
        registry_size_ = handle_registry().size();
        descriptors_ = open_descriptors();
    }

    void TearDown() override {
        call("CVUNLOADCAMERATHREAD", {});
        for (int i = 0; i < 4; ++i) orvekcv_globals_fixup[i].address = nullptr;
        ::unsetenv("ORVEK_CAMERA_3");
        std::error_code ignored;
        std::filesystem::remove_all(temp_dir_, ignored);
    }

    static int32_t call(std::string_view name, std::vector<int32_t> args) {
        for (const FunctionEntry* row = orvekcv_functions_exports; row->name != nullptr; ++row) {
            if (name == row->name) return row->entry(nullptr, args.empty() ? nullptr : args.data());
        }
        ADD_FAILURE() << "no row " << name;
        return INT32_MIN;
    }

    // CVINITCAMERATHREAD on camera 3 standing for `file` (none when empty);
    // the cascade name's one use must be given up.
    int32_t start(const std::string& file, const std::string& cascade = kFaceCascade) {
        if (!file.empty()) ::setenv("ORVEK_CAMERA_3", file.c_str(), 1);
        const StringId id = string_new(cascade.c_str());
        string_use(id);
        const int32_t result = call("CVINITCAMERATHREAD", {3, 320, 240, id});
        EXPECT_EQ(orvrtm_string_alive(id), 0) << "the cascade name was kept";
        return result;
    }

    int32_t x() { return std::atomic_ref<int32_t>(globals_[0]).load(); }
    int32_t y() { return std::atomic_ref<int32_t>(globals_[1]).load(); }
    int32_t width() const { return globals_[2]; }
    int32_t height() const { return globals_[3]; }

    std::string temp_path(const std::string& name) const { return (temp_dir_ / name).string(); }

    // A two-frame image sequence of `picture`; returns its pattern.
    std::string still_sequence(const cv::Mat& picture) {
        for (int i = 0; i < 2; ++i) cv::imwrite(temp_path("still_" + std::to_string(i) + ".png"), picture);
        return temp_path("still_%d.png");
    }

    // Until the loop's passes since the module was loaded reach `passes`,
    // however long a loaded machine takes, but no longer than `longest`.
    static void wait_for_passes(uint64_t passes, std::chrono::seconds longest) {
        const auto deadline = std::chrono::steady_clock::now() + longest;
        while (camera_loop_passes() < passes && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
    }

    // Everything a start made is given back, file descriptors included.
    void expect_nothing_held() {
        EXPECT_EQ(handle_registry().size(), registry_size_);
        EXPECT_EQ(open_descriptors(), descriptors_);
    }

    alignas(4) int32_t globals_[4] = {0, 0, 320, 240};
    std::filesystem::path temp_dir_;
    size_t registry_size_ = 0;
    int descriptors_ = 0;
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        out.push_back(text.substr(start, end - start));
    }
    return out;
}

TEST_F(CameraThreadTest, FollowsTheFaceThroughTheSampleVideo) {
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(start(kMegamind), 1);
    // The file keeps its own size.
    EXPECT_EQ(width(), 720);
    EXPECT_EQ(height(), 528);
    // Thirty passes of the thread, however long a loaded machine takes.
    const uint64_t passes = camera_loop_passes();
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    std::set<std::pair<int32_t, int32_t>> seen;
    while (camera_loop_passes() < passes + 30 && std::chrono::steady_clock::now() < deadline) {
        const int32_t cx = x(), cy = y();
        EXPECT_TRUE(cx >= 0 && cx < 720 && cy >= 0 && cy < 528) << cx << ", " << cy;
        seen.emplace(cx, cy);
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_GE(seen.size(), 5u) << "the centre did not move with the face";
    EXPECT_EQ(call("CVUNLOADCAMERATHREAD", {}), 1);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    const std::vector<std::string> out = lines(printed);
    expect_nothing_held();

    // The start's own pass, then the thread's start and the start's last
    // word in either order, then the stop's three lines and nothing from the
    // stopped thread.
    ASSERT_EQ(out.size(), 7u) << printed;
    EXPECT_TRUE(out[0].starts_with("track ") && out[0].ends_with(" ")) << out[0];
    EXPECT_EQ(out[1], "thread end code. ");
    std::vector<std::string> middle = {out[2], out[3]};
    std::sort(middle.begin(), middle.end());
    EXPECT_EQ(middle[0], "Orvek Camera - DLL Initialize - OK");
    EXPECT_EQ(middle[1], out[0]);
    EXPECT_EQ(out[4], "Orvek Camera - Signaling thread to quit");
    EXPECT_EQ(out[5], "Orvek Camera - Thread Unload - OK");
    EXPECT_EQ(out[6], "Orvek Camera - DLL Unload - OK ");
}

// A face in the left half of the camera's own picture is followed in the
// right half of the mirrored one.
TEST_F(CameraThreadTest, MeasuresInTheMirroredFrame) {
    const cv::Mat messi = cv::imread(kMessi);
    cv::Mat picture(342, 900, CV_8UC3, cv::Scalar(90, 120, 60));
    messi(cv::Rect(150, 0, 300, 342)).copyTo(picture(cv::Rect(0, 0, 300, 342)));
    ASSERT_LT(face_centre(picture).x, 450);
    cv::Mat mirrored;
    cv::flip(picture, mirrored, 1);
    const cv::Point expected = face_centre(mirrored);

    ASSERT_EQ(start(still_sequence(picture)), 1);
    EXPECT_EQ(width(), 900);
    EXPECT_EQ(height(), 342);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(x(), expected.x);
        EXPECT_EQ(y(), expected.y);
        EXPECT_GT(x(), 450);
        std::this_thread::sleep_for(50ms);
    }
}

TEST_F(CameraThreadTest, SecondStartWhileRunningChangesNothing) {
    ASSERT_EQ(start(kMegamind), 1);
    // Once the thread has made a pass, it has said all it says at its start.
    const uint64_t passes = camera_loop_passes();
    while (camera_loop_passes() == passes) std::this_thread::sleep_for(10ms);
    const size_t held = handle_registry().size();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(start(still_sequence(cv::imread(kMessi))), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(width(), 720);
    EXPECT_EQ(height(), 528);
    EXPECT_EQ(handle_registry().size(), held);

    EXPECT_EQ(call("CVUNLOADCAMERATHREAD", {}), 1);
    expect_nothing_held();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(call("CVUNLOADCAMERATHREAD", {}), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Orvek Camera - Thread Unload - OK\nOrvek Camera - DLL Unload - OK \n");
}

TEST_F(CameraThreadTest, StartsAndStopsManyTimes) {
    const std::string still = still_sequence(cv::imread(kMessi));
    for (int i = 0; i < 12; ++i) {
        ::testing::internal::CaptureStdout();
        ASSERT_EQ(start(i % 4 == 0 ? kMegamind : still), 1) << "start " << i;
        ASSERT_EQ(call("CVUNLOADCAMERATHREAD", {}), 1) << "stop " << i;
        ::testing::internal::GetCapturedStdout();
        ASSERT_EQ(handle_registry().size(), registry_size_) << "after cycle " << i;
    }
    expect_nothing_held();
}

// With the face-detection model for a detector, start by start: the thread
// follows the sample video's face and every stop gives back all it took.
TEST_F(CameraThreadTest, FollowsWithTheFaceModelStartAfterStart) {
    for (int cycle = 0; cycle < 3; ++cycle) {
        ::testing::internal::CaptureStdout();
        ASSERT_EQ(start(kMegamind, kFaceModel), 1) << "cycle " << cycle;
        const uint64_t passes = camera_loop_passes();
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (camera_loop_passes() < passes + 10 && std::chrono::steady_clock::now() < deadline) {
            EXPECT_TRUE(x() > 0 && x() < 720 && y() > 0 && y() < 528) << x() << ", " << y();
            std::this_thread::sleep_for(20ms);
        }
        EXPECT_GE(camera_loop_passes(), passes + 10) << "cycle " << cycle;
        EXPECT_EQ(call("CVUNLOADCAMERATHREAD", {}), 1);
        ::testing::internal::GetCapturedStdout();
        ASSERT_EQ(handle_registry().size(), registry_size_) << "after cycle " << cycle;
    }
    expect_nothing_held();
}

// The frames go away while the thread runs (the sequence's files are
// removed) and come back: the loop waits, then follows again.
TEST_F(CameraThreadTest, WaitsForACameraThatStopsGivingFrames) {
    const cv::Mat messi = cv::imread(kMessi);
    ASSERT_EQ(start(still_sequence(messi)), 1);
    std::filesystem::remove(temp_path("still_0.png"));
    std::filesystem::remove(temp_path("still_1.png"));
    std::this_thread::sleep_for(200ms);
    const uint64_t dry = camera_loop_passes();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(camera_loop_passes(), dry);

    still_sequence(messi);
    wait_for_passes(dry + 1, 10s);
    EXPECT_GT(camera_loop_passes(), dry);
    EXPECT_EQ(call("CVUNLOADCAMERATHREAD", {}), 1);
    expect_nothing_held();
}

struct FailureCase {
    const char* name;
    // The file standing for the camera: "" none, "head" the sample video's
    // first 16 kB (opens, gives no frame), else a path.
    std::string camera;
    std::string cascade;
};

class StartFails : public CameraThreadTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartFails, ReleasesWhatItTookAndGivesMinusOne) {
    std::string camera = GetParam().camera;
    if (camera == "head") {
        std::ifstream in(kMegamind, std::ios::binary);
        std::string head(16384, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        camera = temp_path("head.avi");
        std::ofstream(camera, std::ios::binary).write(head.data(), static_cast<std::streamsize>(head.size()));
    }
    std::string cascade = GetParam().cascade;
    if (cascade == "not-a-cascade") {
        cascade = temp_path("not-a-cascade.xml");
        std::ofstream(cascade) << "<?xml version=\"1.0\"?>\n<opencv_storage>\n<x>1</x>\n</opencv_storage>\n";
    }
    const uint64_t passes = camera_loop_passes();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(start(camera, cascade), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "the loop was entered";
    EXPECT_EQ(camera_loop_passes(), passes);
    EXPECT_EQ(x(), 0);
    EXPECT_EQ(y(), 0);
    expect_nothing_held();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(call("CVUNLOADCAMERATHREAD", {}), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Orvek Camera - Thread Unload - OK\nOrvek Camera - DLL Unload - OK \n");
    // A failed start leaves the way open for the next.
    ASSERT_EQ(start(kMegamind), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartFails,
                         ::testing::Values(FailureCase{"NoCamera", "", kFaceCascade},
                                           FailureCase{"MissingFile", "/nonexistent/video.avi", kFaceCascade},
                                           FailureCase{"NoFirstFrame", "head", kFaceCascade},
                                           FailureCase{"MissingCascade", kMegamind, "/nonexistent/cascade.xml"},
                                           FailureCase{"NotACascade", kMegamind, "not-a-cascade"}),
                         [](const auto& info) { return std::string(info.param.name); });

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double cpu_seconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Between the frames of a file camera the thread waits: one pass per frame,
// and little CPU time for the wall time. The picture is the face and little
// else and the rate 10 fps, so that a pass is much shorter than a frame
// interval even on a loaded machine (a sanitizer build's pass at 30 fps can
// take longer than the interval, and then there is nothing to wait for), and
// a thread that did not wait shows in the rate.
TEST_F(CameraThreadTest, WaitsBetweenTheFramesOfAFile) {
    const cv::Mat messi = cv::imread(kMessi);
    const cv::Point centre = face_centre(messi);
    const cv::Rect around = cv::Rect(centre.x - 80, centre.y - 80, 160, 160) & cv::Rect(0, 0, messi.cols, messi.rows);
    ::setenv("ORVEK_CAMERA_FPS", "10", 1);
    ASSERT_EQ(start(still_sequence(messi(around).clone())), 1);
    ::unsetenv("ORVEK_CAMERA_FPS");
    const uint64_t passes = camera_loop_passes();
    const double cpu = cpu_seconds();
    const auto begin = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(1s);
    const double wall = seconds_since(begin);
    const double rate = static_cast<double>(camera_loop_passes() - passes) / wall;
    const double load = (cpu_seconds() - cpu) / wall;
    EXPECT_LE(rate, 11.0);
    EXPECT_LT(load, 0.5) << "CPU seconds per second while following a still picture";
    std::printf("%.1f passes/s, %.2f CPU seconds per second\n", rate, load);
}

// Whatever the thread holds, a script that guesses its handles gets the
// answer of a handle of the wrong kind and changes nothing.
TEST_F(CameraThreadTest, GuessedHandlesOfTheThreadDoNothing) {
    const int32_t before = call("CVRECTNEW", {1, 2, 3, 4});
    ASSERT_EQ(start(still_sequence(cv::imread(kMessi))), 1);
    const int32_t after = call("CVRECTNEW", {1, 2, 3, 4});
    const int32_t image = call("CVIMAGECOLORNEW", {548, 342});
    const size_t held = handle_registry().size();
    ASSERT_EQ(after - before, 6) << "the thread holds five objects";
    for (int32_t h = before + 1; h < after; ++h) {
        for (int round = 0; round < 20; ++round) {
            call("CVCAMERAGETFRAME", {h, image});
            call("CVCAMERASETSIZE", {h, 10, 10});
            EXPECT_EQ(call("CVCAMERAGETWIDTH", {h}), -1);
            call("CVTRACKERTRACKPATTERN", {h, h, h, h});
            call("CVTRACKERFINDPATTERN", {h, h, h});
            call("CVTRACKERRESTART", {h});
            EXPECT_EQ(call("CVTRACKERISTRACKING", {h}), -1);
            EXPECT_EQ(call("CVRECTGETCENTERX", {h}), -1);
            call("CVIMAGECOPY", {image, h});
            EXPECT_EQ(call("CVIMAGEGETPIXEL", {h, 0, 0}), -1);
        }
        call("CVIMAGEDESTROY", {h});
        call("CVCAMERADESTROY", {h});
    }
    EXPECT_EQ(handle_registry().size(), held);
    const uint64_t passes = camera_loop_passes();
    wait_for_passes(passes + 1, 10s);
    EXPECT_GT(camera_loop_passes(), passes) << "the thread stopped following";
    EXPECT_EQ(call("CVUNLOADCAMERATHREAD", {}), 1);
}

// A picture sequence whose sizes change under the thread, growing and
// shrinking: every frame has the camera's size.
TEST_F(CameraThreadTest, FollowsASequenceWhosePicturesChangeSize) {
    const cv::Mat messi = cv::imread(kMessi);
    const cv::Size sizes[] = {messi.size(), {100, 50}, {640, 480}, {1, 1}, {300, 200}, messi.size()};
    for (size_t i = 0; i < std::size(sizes); ++i) {
        cv::Mat picture;
        cv::resize(messi, picture, sizes[i]);
        cv::imwrite(temp_path("sized_" + std::to_string(i) + ".png"), picture);
    }
    ::setenv("ORVEK_CAMERA_FPS", "0", 1);
    ASSERT_EQ(start(temp_path("sized_%d.png")), 1);
    const uint64_t passes = camera_loop_passes();
    wait_for_passes(passes + 12, 20s);
    EXPECT_GE(camera_loop_passes(), passes + 12);
    EXPECT_EQ(call("CVUNLOADCAMERATHREAD", {}), 1);
    ::unsetenv("ORVEK_CAMERA_FPS");
    expect_nothing_held();
}

// The writer of a FIFO: the sample video's first `bytes` bytes, then it
// closes (a writer that stopped) or keeps the FIFO open and writes nothing
// more (a silent writer) until the test ends.
class FifoWriter {
public:
    FifoWriter(const std::string& fifo, size_t bytes, bool keep_open) {
        writer_ = std::thread([=, this] {
            std::ifstream in(kMegamind, std::ios::binary);
            std::string data(bytes, '\0');
            in.read(data.data(), static_cast<std::streamsize>(data.size()));
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd < 0) return;
            for (size_t written = 0; written < data.size();) {
                const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
                if (n <= 0) break;  // the reader went away
                written += static_cast<size_t>(n);
            }
            std::unique_lock lock(mutex_);
            if (keep_open) ended_.wait(lock, [this] { return end_; });
            ::close(fd);
        });
    }
    ~FifoWriter() {
        {
            std::lock_guard lock(mutex_);
            end_ = true;
        }
        ended_.notify_all();
        writer_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool end_ = false;
    std::thread writer_;
};

// The stop returns promptly whatever a FIFO's writer does: stops writing and
// goes (the camera starts the FIFO over and finds no writer), or stays and
// writes nothing (a read that never ends by itself).
TEST_F(CameraThreadTest, StopReturnsPromptlyWhateverAFifoWriterDoes) {
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);  // the writer meets a closed FIFO
    for (const bool keep_open : {false, true}) {
        SCOPED_TRACE(keep_open ? "silent writer" : "writer gone");
        const std::string fifo = temp_path(keep_open ? "silent.fifo" : "gone.fifo");
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        FifoWriter writer(fifo, 400000, keep_open);
        ::setenv("ORVEK_CAMERA_FPS", "0", 1);
        ::testing::internal::CaptureStdout();
        ASSERT_EQ(start(fifo), 1);
        std::this_thread::sleep_for(1s);  // past the end of what was written
        const auto stop = std::chrono::steady_clock::now();
        EXPECT_EQ(call("CVUNLOADCAMERATHREAD", {}), 1);
        const double took = seconds_since(stop);
        ::testing::internal::GetCapturedStdout();
        ::unsetenv("ORVEK_CAMERA_FPS");
        EXPECT_LT(took, 1.5) << "the stop took " << took << " s";
        std::printf("stop took %.3f s\n", took);
    }
    ::sigaction(SIGPIPE, &previous, nullptr);
    expect_nothing_held();
}

// A live source in the middle of a long read (a pipeline that takes a second
// a frame, as a network camera that stops answering): the stop does not wait
// for the read, which ends on its own afterwards.
TEST_F(CameraThreadTest, StopDoesNotWaitForALiveSourcesRead) {
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(start("gst:multifilesrc location=" + kMessi +
                    " loop=true ! jpegdec ! videoconvert ! identity sleep-time=1000000 ! appsink"),
              1);
    const auto stop = std::chrono::steady_clock::now();
    EXPECT_EQ(call("CVUNLOADCAMERATHREAD", {}), 1);
    const double took = seconds_since(stop);
    ::testing::internal::GetCapturedStdout();
    EXPECT_LT(took, 0.8) << "the stop waited for the read";
    std::printf("stop took %.3f s\n", took);
    EXPECT_EQ(handle_registry().size(), registry_size_);
}

// A network camera that accepts the connection and never answers: the start
// gives -1 after its connection timeout, not never.
TEST_F(CameraThreadTest, SourceThatNeverAnswersGivesMinusOne) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(start("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/video"), -1);
    EXPECT_LT(seconds_since(begin), 10.0);
    ::close(listener);
    expect_nothing_held();
}

TEST_F(CameraThreadTest, NoCameraLeavesTheGlobalsAlone) {
    EXPECT_EQ(start(""), -1);
    EXPECT_EQ(x(), 0);
    EXPECT_EQ(y(), 0);
    EXPECT_EQ(width(), 320);
    EXPECT_EQ(height(), 240);
}

}  // namespace
}  // namespace orvekcv::testing
