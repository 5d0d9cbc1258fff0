// PocketSphinx's log: kept off the module's streams, except that the first
// error the library reports on a thread is kept as the reason for a failure.
#pragma once

#include <string>

#include "com.h"

namespace orvek::speech {

// Idempotent; the log stays quiet for the rest of the process.
ORVEK_SPEECH_API void quiet_engine_log();
// The library's first error on this thread since the last call, without its
// source-file prefix; empty when it reported none.
std::string take_engine_error();
// A line of the library's log without its level and the source position it
// starts with, which tell a user nothing: `ERROR: "jsgf.c", line 910: why`
// -> `why`. Other lines as they are.
std::string without_source_position(std::string line);

}  // namespace orvek::speech
