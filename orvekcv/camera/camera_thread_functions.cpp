// Face-following camera thread rows.
#include "camera/camera_thread.h"
#include "module/guarded_call.h"
#include "module/script_functions.h"
#include "module/string_parameter.h"

namespace orvekcv {

// Slots: camera index, requested width, requested height, cascade file name.
ORVEKCV_SCRIPT_FUNCTION(init_camera_thread) {
    return guarded_call(-1, [&] {
        const std::string cascade_file = take_string_parameter(params[3]);
        return start_camera_thread(params[0], params[1], params[2], cascade_file);
    });
}

ORVEKCV_SCRIPT_FUNCTION(unload_camera_thread) {
    return guarded_call(1, [&] {
        stop_camera_thread(true);
        return 1;
    });
}

}  // namespace orvekcv
