#include "module/globals.h"

#include "global_access.h"
#include "module_descriptor.h"

ORVEK_GLOBALS_DEF(orvekcv) =
    "INT CAMERA_X = 0; \n"
    "INT CAMERA_Y = 0; \n"
    "INT CAMERA_WIDTH = 320; \n"
    "INT CAMERA_HEIGHT = 240; \n";

// Rows in the order of the declarations above and of ScriptGlobal.
ORVEK_GLOBALS_FIXUP(orvekcv) = {
    {"CAMERA_X", nullptr, -1, -1},
    {"CAMERA_Y", nullptr, -1, -1},
    {"CAMERA_WIDTH", nullptr, -1, -1},
    {"CAMERA_HEIGHT", nullptr, -1, -1},
    ORVEK_FIXUP_END,
};

namespace orvekcv {

void store_global(ScriptGlobal global, int32_t value) {
    orvek::global_store(orvekcv_globals_fixup[static_cast<int>(global)], value);
}

}  // namespace orvekcv
