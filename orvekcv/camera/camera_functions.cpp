// Camera rows: open by index, ask for a size, read the size in force, take
// mirrored frames into images, close.
#include "camera/camera.h"
#include "handles/handle_registry.h"
#include "images/image_handles.h"
#include "module/guarded_call.h"
#include "module/script_functions.h"

namespace orvekcv {

// A handle, or -1 (no camera) or -2 (no first frame).
ORVEKCV_SCRIPT_FUNCTION(camera_new) {
    return guarded_call(Camera::kNoCamera, [&]() -> int32_t {
        auto opened = Camera::open(params[0]);
        if (const int32_t* code = std::get_if<int32_t>(&opened)) return *code;
        const int32_t handle = handle_registry().add(HandleKind::Camera, std::get<std::shared_ptr<Camera>>(opened));
        return handle != 0 ? handle : Camera::kNoCamera;
    });
}

// Slots: camera, width, height. Whether the camera takes the size shows in
// the getters.
ORVEKCV_SCRIPT_FUNCTION(camera_set_size) {
    return guarded_call(kNoResult, [&] {
        if (auto camera = find_camera(params[0])) camera->request_size(params[1], params[2]);
    });
}

ORVEKCV_SCRIPT_FUNCTION(camera_get_width) {
    return guarded_call(kGetterFailure, [&] {
        auto camera = find_camera(params[0]);
        return camera == nullptr ? kGetterFailure : camera->width();
    });
}

ORVEKCV_SCRIPT_FUNCTION(camera_get_height) {
    return guarded_call(kGetterFailure, [&] {
        auto camera = find_camera(params[0]);
        return camera == nullptr ? kGetterFailure : camera->height();
    });
}

// Slots: camera, image of the frame's size and format. Without a frame, or
// with an image that does not fit it, the image is left as it was.
ORVEKCV_SCRIPT_FUNCTION(camera_get_frame) {
    return guarded_call(kNoResult, [&] {
        auto camera = find_camera(params[0]);
        auto image = find_image(params[1]);
        if (camera != nullptr && image != nullptr) camera->take_mirrored_frame(*image);
    });
}

ORVEKCV_SCRIPT_FUNCTION(camera_destroy) {
    return guarded_call(kNoResult, [&] { handle_registry().remove(HandleKind::Camera, params[0]); });
}

}  // namespace orvekcv
