// Camera rows. Cameras are not built yet: CVCAMERANEW reports that no camera
// could be opened, and every other call takes the path of a handle that names
// no camera. To build: a capture registered under HandleKind::Camera.
#include "module/guarded_call.h"
#include "module/script_functions.h"

namespace orvekcv {

// -1: no camera could be opened.
ORVEKCV_SCRIPT_FUNCTION(camera_new) { return -1; }

ORVEKCV_SCRIPT_FUNCTION(camera_set_size) { return kNoResult; }

ORVEKCV_SCRIPT_FUNCTION(camera_get_width) { return kGetterFailure; }

ORVEKCV_SCRIPT_FUNCTION(camera_get_height) { return kGetterFailure; }

ORVEKCV_SCRIPT_FUNCTION(camera_get_frame) { return kNoResult; }

ORVEKCV_SCRIPT_FUNCTION(camera_destroy) { return kNoResult; }

}  // namespace orvekcv
