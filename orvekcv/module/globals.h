// The script globals of the module. They live in the runtime's storage, whose
// address the runtime writes into the fixup table after loading; the module
// reads that address at every access and never keeps a copy of it.
#pragma once

#include <cstdint>

namespace orvekcv {

enum class ScriptGlobal { CameraX = 0, CameraY = 1, CameraWidth = 2, CameraHeight = 3 };

// One relaxed 32-bit store; nothing happens before the runtime has filled the row.
void store_global(ScriptGlobal global, int32_t value);

}  // namespace orvekcv
