#include "camera/camera_thread.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <utility>

#include "camera/camera.h"
#include "camera/interruption.h"
#include "handles/handle_registry.h"
#include "images/image_handles.h"
#include "module/globals.h"
#include "tracker/tracker.h"
#include "values/records.h"

namespace orvekcv {

namespace {

// How long the loop waits before asking again a camera that gave no frame:
// short at first, to keep up with a camera that comes back at once, then
// doubling up to the longest wait, so that a camera gone for good costs
// neither a core nor a flood of decoder complaints on stderr.
constexpr auto kFirstNoFrameWait = std::chrono::milliseconds(20);
constexpr auto kLongestNoFrameWait = std::chrono::milliseconds(640);

void say(const char* line) {
    std::puts(line);
    std::fflush(stdout);
}

template <typename T>
struct Held {
    int32_t handle = 0;
    std::shared_ptr<T> object;
};

// Everything the camera thread works on. The start fills it before the
// thread exists, the thread alone uses it while it runs, and the stop touches
// it only after the thread has been waited for: the phases keep the threads
// apart. The thread holds its objects, not just their handles, and registers
// them under a kind no script function takes, so nothing a script does with
// a guessed handle reaches them.
struct CameraThreadState {
    CameraThreadState() {
        // The registry must outlive this state, whose destructor releases
        // registered objects: statics are destroyed in reverse order of
        // construction, so the registry is constructed first.
        handle_registry();
    }
    ~CameraThreadState();

    bool holds_anything() const { return capture.object != nullptr; }
    void stop(bool report);
    void release();

    SDL_Thread* thread = nullptr;
    Held<Camera> capture;
    Held<cv::Mat> frame;
    Held<cv::Mat> previous;  // the last frame that ended with a face
    Held<TrackerRecord> tracker;
    Held<RectRecord> face;
    // Raised by the stop: ends the loop and every wait in it (the camera's
    // waits for a frame are interrupted along with it).
    Interruption stopping;
    std::atomic<uint64_t> passes{0};
    std::atomic<uint64_t> detections{0};
    std::atomic<uint64_t> followings{0};
    std::atomic<FaceWriteObserver> face_write_observer{nullptr};
};

CameraThreadState& state() {
    static CameraThreadState instance;
    return instance;
}

template <typename T>
void release_held(Held<T>& held) {
    if (held.handle != 0) handle_registry().remove(HandleKind::HeldByCameraThread, held.handle);
    held = Held<T>{};
}

// Images first, then the camera, as their users go.
void CameraThreadState::release() {
    release_held(frame);
    release_held(previous);
    release_held(capture);
    release_held(tracker);
    release_held(face);
}

// The thread is asked to stop and its waits for frames are cut short; it
// finishes its pass and is waited for before anything it uses is released.
// No source holds a read longer than a short timeout, and a live camera's
// read in progress belongs to its grab thread, which the camera does not
// wait for.
void CameraThreadState::stop(bool report) {
    if (thread != nullptr) {
        if (report) say("Orvek Camera - Signaling thread to quit");
        stopping.raise();
        capture.object->interrupt();
        SDL_WaitThread(thread, nullptr);
        thread = nullptr;
    }
    if (report) say("Orvek Camera - Thread Unload - OK");
    release();
    if (report) say("Orvek Camera - DLL Unload - OK ");
}

// Unloading the module, or the end of the script, while the thread runs.
CameraThreadState::~CameraThreadState() { stop(false); }

template <typename T>
bool hold(std::shared_ptr<T> object, Held<T>& held) {
    if (object == nullptr) return false;
    held.object = object;
    held.handle = handle_registry().add(HandleKind::HeldByCameraThread, std::move(object));
    return held.handle != 0;
}

enum class PassEnd { NoFrame, NoFace, Face };

// One pass: a frame, a following or detection step, and the centre of the
// face when there is one.
PassEnd run_pass(CameraThreadState& s) {
    if (!s.capture.object->take_mirrored_frame(*s.frame.object)) return PassEnd::NoFrame;
    s.passes.fetch_add(1, std::memory_order_relaxed);
    TrackerRecord& tracker = *s.tracker.object;
    RectRecord& face = *s.face.object;
    if (tracker.tracking == 1) {
        s.followings.fetch_add(1, std::memory_order_relaxed);
        track_pattern(tracker, *s.frame.object, *s.previous.object, face);
    } else {
        s.detections.fetch_add(1, std::memory_order_relaxed);
        find_pattern(tracker, *s.frame.object, face);
    }
    if (is_empty_rect(face)) {
        tracker.tracking = 0;
        return PassEnd::NoFace;
    }
    s.frame.object->copyTo(*s.previous.object);
    store_global(ScriptGlobal::CameraX, rect_center(face.x, face.width));
    store_global(ScriptGlobal::CameraY, rect_center(face.y, face.height));
    if (FaceWriteObserver observer = s.face_write_observer.load()) observer(s.capture.object->last_frame_time());
    return PassEnd::Face;
}

// The thread's function, as SDL_CreateThread takes it. A non-null `flag`
// stops the loop after the first pass that ends with a face (the start's own
// pass on the script's thread); otherwise it runs until a stop is requested.
// "thread end code. " marks the end of the start's pass only: a stopped
// thread leaves without a word, so that a stop prints its own lines and
// nothing else, as it would if the thread were simply ended.
int camera_loop(void* flag) {
    CameraThreadState& s = state();
    std::printf("track %d,IMAGEN %d, cara %d \n", s.tracker.handle, s.frame.handle, s.face.handle);
    std::fflush(stdout);
    auto wait = kFirstNoFrameWait;
    while (!s.stopping.raised()) {
        PassEnd end = PassEnd::NoFrame;
        try {
            end = run_pass(s);
        } catch (...) {
            // Nothing may escape a thread; an OpenCV failure on one frame is
            // no reason to stop following on the next.
        }
        if (end == PassEnd::Face && flag != nullptr) {
            say("thread end code. ");
            return 0;
        }
        if (end == PassEnd::NoFrame) {
            s.stopping.wait_for(wait);
            wait = std::min(wait * 2, kLongestNoFrameWait);
        } else {
            wait = kFirstNoFrameWait;
        }
    }
    return 0;
}

// Opens, loads and creates everything, runs the first pass here, then
// leaves the thread. A failure before the thread exists releases what was
// taken.
int32_t start_in(CameraThreadState& s, int32_t index, int32_t width, int32_t height,
                 const std::string& cascade_file) {
    auto opened = Camera::open(index);
    if (std::holds_alternative<int32_t>(opened)) return -1;
    auto camera = std::get<std::shared_ptr<Camera>>(std::move(opened));
    camera->request_size(width, height);
    const int32_t granted_width = camera->width();
    const int32_t granted_height = camera->height();
    store_global(ScriptGlobal::CameraWidth, granted_width);
    store_global(ScriptGlobal::CameraHeight, granted_height);

    auto created = create_tracker(cascade_file);
    if (std::holds_alternative<int32_t>(created)) return -1;

    const bool held = hold(std::move(camera), s.capture) &&
                      hold(std::get<std::shared_ptr<TrackerRecord>>(std::move(created)), s.tracker) &&
                      hold(make_image(granted_width, granted_height, 3), s.frame) &&
                      hold(make_image(granted_width, granted_height, 3), s.previous) &&
                      hold(std::make_shared<RectRecord>(), s.face);
    if (!held) {
        s.release();
        return -1;
    }

    s.stopping.clear();
    static int first_pass_only = 1;
    camera_loop(&first_pass_only);

    s.thread = SDL_CreateThread(camera_loop, "orvek-camera", nullptr);
    if (s.thread == nullptr) {
        say("Orvek Camera - create thread error");
        s.release();
        return -1;
    }
    say("Orvek Camera - DLL Initialize - OK");
    return 1;
}

}  // namespace

int32_t start_camera_thread(int32_t index, int32_t width, int32_t height, const std::string& cascade_file) {
    CameraThreadState& s = state();
    if (s.holds_anything()) return -1;
    try {
        return start_in(s, index, width, height, cascade_file);
    } catch (...) {
        // A start that fails half way leaves nothing held.
        if (s.thread == nullptr) s.release();
        return -1;
    }
}

void stop_camera_thread(bool report) { state().stop(report); }

uint64_t camera_loop_passes() { return state().passes.load(std::memory_order_relaxed); }

CameraLoopCounts camera_loop_counts() {
    const CameraThreadState& s = state();
    return {s.passes.load(std::memory_order_relaxed), s.detections.load(std::memory_order_relaxed),
            s.followings.load(std::memory_order_relaxed)};
}

void set_face_write_observer(FaceWriteObserver observer) { state().face_write_observer.store(observer); }

}  // namespace orvekcv
