// The face-following camera thread: one start opens a camera and a face
// cascade, waits on the caller's thread until a face was seen once, and leaves
// a thread that keeps CAMERA_X and CAMERA_Y on the centre of the largest face
// in the mirrored picture. One stop ends the thread and releases all it holds.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace orvekcv {

// 1 when the thread runs; -1 when a thread already runs (nothing changes),
// the camera cannot be opened or gives no first frame, the cascade cannot be
// read, or the thread cannot be created.
int32_t start_camera_thread(int32_t index, int32_t width, int32_t height, const std::string& cascade_file);

// Ends the thread (it finishes its pass and is waited for) and releases the
// camera, the images, the tracker and the face rectangle. With `report`, says
// so on stdout as CVUNLOADCAMERATHREAD does. Does nothing twice.
void stop_camera_thread(bool report);

// Passes of the camera loop that took a frame, since the module was loaded.
uint64_t camera_loop_passes();

// What the passes did, since the module was loaded: a pass runs either a
// detection or a following step.
struct CameraLoopCounts {
    uint64_t passes = 0;
    uint64_t detections = 0;
    uint64_t followings = 0;
};
CameraLoopCounts camera_loop_counts();

// Called on the camera thread right after each write of CAMERA_X and
// CAMERA_Y, with the moment the camera delivered the frame behind it; null
// for none. For measuring how old the published position is.
using FaceWriteObserver = void (*)(std::chrono::steady_clock::time_point frame_delivered);
void set_face_write_observer(FaceWriteObserver observer);

}  // namespace orvekcv
