/*
 * Routes PocketSphinx's log into a callback that drops every message except the first error on
 * each thread. That error is kept without its source prefix or trailing newline, and
 * take_engine_error hands it out once.
 */
#include "engine_log.h"

#include <sphinxbase/err.h>

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace orvek::speech {

namespace {

thread_local std::string first_error;

std::string without_line_end(std::string message) {
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    return message;
}

void record(void*, err_lvl_t level, const char* format, ...) {
    // Messages below ERR_ERROR are dropped, and so are later errors until take_engine_error
    // empties the slot.
    if (level < ERR_ERROR || !first_error.empty()) return;
    char message[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    first_error = without_line_end(without_source_position(message));
}

}  // namespace

std::string without_source_position(std::string line) {
    if (!line.starts_with("ERROR: ") && !line.starts_with("FATAL: ")) return line;
    line.erase(0, 7);
    if (const size_t position = line.find(", line "); position != std::string::npos) {
        // The search for the reason starts after ", line ", so a colon inside the file name is not
        // taken as the reason's start.
        if (const size_t reason = line.find(": ", position); reason != std::string::npos) line.erase(0, reason + 2);
    }
    return line;
}

void quiet_engine_log() {
    // The library also prints its configuration straight to its log file.
    err_set_logfp(nullptr);
    err_set_callback(record, nullptr);
}

std::string take_engine_error() { return std::exchange(first_error, {}); }

}  // namespace orvek::speech
