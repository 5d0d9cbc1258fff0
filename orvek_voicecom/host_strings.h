// The runtime's string services, bound anew at every call: the runtime core
// library is loaded by name, the function looked up, called, and the library
// released. When the library or the function is missing, each wrapper gives
// its fixed result.
#pragma once

#include "runtime_services.h"

namespace voicecom {

inline constexpr const char* kRuntimeLibrary = "liborvrtm.so";

// The module's own empty text when unbound.
const char* host_string_get(StringId id);
void host_string_discard(StringId id);
// 0 when unbound.
StringId host_string_new(const char* text);
// 0 when unbound.
int32_t host_string_concat(StringId id, const char* text);
void host_string_use(StringId id);

// The module's own empty text.
extern const char kEmptyText[];

}  // namespace voicecom
