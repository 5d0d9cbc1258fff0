// Face-tracking camera thread rows. The thread is not built yet, so the start
// fails as when no camera can be opened, and the stop behaves as it does when
// nothing was started. To build: the thread must be stopped and joined before
// the handle registry is destroyed at unload (a static whose constructor runs
// after handle_registry()'s first use is destroyed before it).
#include <cstdio>

#include "module/guarded_call.h"
#include "module/script_functions.h"
#include "module/string_parameter.h"

namespace orvekcv {

ORVEKCV_SCRIPT_FUNCTION(init_camera_thread) {
    return guarded_call(-1, [&] {
        take_string_parameter(params[3]);
        return -1;
    });
}

ORVEKCV_SCRIPT_FUNCTION(unload_camera_thread) {
    std::puts("Orvek Camera - Thread Unload - OK");
    std::puts("Orvek Camera - DLL Unload - OK ");
    std::fflush(stdout);
    return 1;
}

}  // namespace orvekcv
