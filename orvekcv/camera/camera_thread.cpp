#include "camera/camera_thread.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <utility>

#include "camera/camera.h"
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
constexpr Uint32 kFirstNoFrameWaitMs = 20;
constexpr Uint32 kLongestNoFrameWaitMs = 640;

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
// apart. The thread holds its objects, not just their handles, so nothing a
// script does with a handle can pull them from under it.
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
    std::atomic<bool> stop_requested{false};
    std::atomic<uint64_t> passes{0};
};

CameraThreadState& state() {
    static CameraThreadState instance;
    return instance;
}

template <typename T>
void release_held(HandleKind kind, Held<T>& held) {
    if (held.handle != 0) handle_registry().remove(kind, held.handle);
    held = Held<T>{};
}

// Images first, then the camera, as their users go.
void CameraThreadState::release() {
    release_held(HandleKind::Image, frame);
    release_held(HandleKind::Image, previous);
    release_held(HandleKind::Camera, capture);
    release_held(HandleKind::Tracker, tracker);
    release_held(HandleKind::Rect, face);
}

// The thread finishes its pass and is waited for before anything it uses is
// released.
void CameraThreadState::stop(bool report) {
    if (thread != nullptr) {
        if (report) say("Orvek Camera - Signaling thread to quit");
        stop_requested.store(true);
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
bool hold(HandleKind kind, std::shared_ptr<T> object, Held<T>& held) {
    held.object = object;
    held.handle = handle_registry().add(kind, std::move(object));
    return held.handle != 0;
}

bool hold_new_image(int32_t width, int32_t height, Held<cv::Mat>& held) {
    held.handle = new_image(width, height, 3);
    held.object = find_image(held.handle);
    return held.object != nullptr;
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
        track_pattern(tracker, *s.frame.object, *s.previous.object, face);
    } else {
        find_pattern(tracker, *s.frame.object, face);
    }
    if (is_empty_rect(face)) {
        tracker.tracking = 0;
        return PassEnd::NoFace;
    }
    s.frame.object->copyTo(*s.previous.object);
    store_global(ScriptGlobal::CameraX, rect_center(face.x, face.width));
    store_global(ScriptGlobal::CameraY, rect_center(face.y, face.height));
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
    Uint32 wait = kFirstNoFrameWaitMs;
    while (!s.stop_requested.load()) {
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
            SDL_Delay(wait);
            wait = std::min(wait * 2, kLongestNoFrameWaitMs);
        } else {
            wait = kFirstNoFrameWaitMs;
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

    const bool held = hold(HandleKind::Camera, std::move(camera), s.capture) &&
                      hold(HandleKind::Tracker, std::get<std::shared_ptr<TrackerRecord>>(std::move(created)),
                           s.tracker) &&
                      hold_new_image(granted_width, granted_height, s.frame) &&
                      hold_new_image(granted_width, granted_height, s.previous) &&
                      hold(HandleKind::Rect, std::make_shared<RectRecord>(), s.face);
    if (!held) {
        s.release();
        return -1;
    }

    s.stop_requested.store(false);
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

}  // namespace orvekcv
