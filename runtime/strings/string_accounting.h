// What the runner asks of the string table beyond the services modules call:
// how many strings live, whether an id is alive, and the violations counted.
#pragma once

#include <cstdint>

#include "runtime_services.h"

extern "C" {

ORVEK_RUNTIME_API int32_t orvrtm_strings_alive(void);
ORVEK_RUNTIME_API int orvrtm_string_alive(StringId id);
ORVEK_RUNTIME_API int32_t orvrtm_violations(void);
// Counts a violation found by the caller and prints it to stderr.
ORVEK_RUNTIME_API void orvrtm_report_violation(const char* message);

}  // extern "C"
