// Pattern tracker rows: create, detect, follow, restart, ask.
#include "handles/handle_registry.h"
#include "images/image_handles.h"
#include "module/guarded_call.h"
#include "module/script_functions.h"
#include "module/string_parameter.h"
#include "tracker/tracker.h"

namespace orvekcv {

// A handle, or -1 (no memory) or -3 (no cascade in the file).
ORVEKCV_SCRIPT_FUNCTION(tracker_new) {
    return guarded_call(kTrackerNoMemory, [&]() -> int32_t {
        // The file name is the script's first parameter.
        const std::string file = take_string_parameter(params[0]);
        auto created = create_tracker(file);
        // create_tracker's error codes (-1 or -3) go to the script unchanged.
        if (const int32_t* code = std::get_if<int32_t>(&created)) return *code;
        const int32_t handle =
            handle_registry().add(HandleKind::Tracker, std::get<std::shared_ptr<TrackerRecord>>(created));
        // The registry gives 0 when it could not add the record, and that is reported with the
        // same code as an allocation failure.
        return handle != 0 ? handle : kTrackerNoMemory;
    });
}

// Slots: tracker, image, rectangle.
ORVEKCV_SCRIPT_FUNCTION(tracker_find_pattern) {
    // Nothing happens unless all three handles resolve, so a stale handle leaves the rectangle and
    // the tracking flag as they were.
    return guarded_call(kNoResult, [&] {
        auto tracker = find_tracker(params[0]);
        auto image = find_image(params[1]);
        auto rect = find_rect(params[2]);
        if (tracker != nullptr && image != nullptr && rect != nullptr) find_pattern(*tracker, *image, *rect);
    });
}

// Slots: tracker, current image, previous image, rectangle.
ORVEKCV_SCRIPT_FUNCTION(tracker_track_pattern) {
    return guarded_call(kNoResult, [&] {
        auto tracker = find_tracker(params[0]);
        auto current = find_image(params[1]);
        auto previous = find_image(params[2]);
        auto rect = find_rect(params[3]);
        // The same rule as for detection applies here: one unresolved handle of the four makes the
        // call a no-op.
        if (tracker == nullptr || current == nullptr || previous == nullptr || rect == nullptr) return;
        track_pattern(*tracker, *current, *previous, *rect);
    });
}

// The rectangle is left alone.
ORVEKCV_SCRIPT_FUNCTION(tracker_restart) {
    return guarded_call(kNoResult, [&] {
        // track_pattern does not read the flag, so this only changes what tracker_is_tracking
        // reports until the next detection or following step sets it again.
        if (auto tracker = find_tracker(params[0])) tracker->tracking = 0;
    });
}

ORVEKCV_SCRIPT_FUNCTION(tracker_is_tracking) {
    return guarded_call(kGetterFailure, [&] {
        auto tracker = find_tracker(params[0]);
        // The result is 0 or 1 from the record, or kGetterFailure when the handle names no
        // tracker.
        return tracker == nullptr ? kGetterFailure : tracker->tracking;
    });
}

}  // namespace orvekcv
