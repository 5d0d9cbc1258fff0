// Pattern tracker rows. Trackers are not built yet: no tracker handle exists,
// so every call takes the path of a handle that names no tracker. CVTRACKERNEW
// still gives up its string parameter as every 'S' function must.
// To build: a TrackerRecord registered under HandleKind::Tracker.
#include "module/guarded_call.h"
#include "module/script_functions.h"
#include "module/string_parameter.h"

namespace orvekcv {

// -1 is the creator's first failure code.
ORVEKCV_SCRIPT_FUNCTION(tracker_new) {
    return guarded_call(-1, [&] {
        take_string_parameter(params[0]);
        return -1;
    });
}

ORVEKCV_SCRIPT_FUNCTION(tracker_find_pattern) { return kNoResult; }

ORVEKCV_SCRIPT_FUNCTION(tracker_track_pattern) { return kNoResult; }

ORVEKCV_SCRIPT_FUNCTION(tracker_restart) { return kNoResult; }

ORVEKCV_SCRIPT_FUNCTION(tracker_is_tracking) { return kGetterFailure; }

}  // namespace orvekcv
