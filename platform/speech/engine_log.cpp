#include "engine_log.h"

#include <sphinxbase/err.h>

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace orvek::speech {

namespace {

thread_local std::string first_error;

// The library prefixes an error with its own source position
// (ERROR: "jsgf.c", line 910: ...), which tells a user nothing.
std::string without_prefix(std::string message) {
    const size_t position = message.find(", line ");
    if (message.rfind("ERROR: \"", 0) == 0 && position != std::string::npos) {
        const size_t reason = message.find(": ", position);
        if (reason != std::string::npos) message.erase(0, reason + 2);
    }
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    return message;
}

void record(void*, err_lvl_t level, const char* format, ...) {
    if (level < ERR_ERROR || !first_error.empty()) return;
    char message[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    first_error = without_prefix(message);
}

}  // namespace

void quiet_engine_log() {
    // The library also prints its configuration straight to its log file.
    err_set_logfp(nullptr);
    err_set_callback(record, nullptr);
}

std::string take_engine_error() { return std::exchange(first_error, {}); }

}  // namespace orvek::speech
