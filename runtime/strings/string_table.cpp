/*
 * Keeps the strings that modules and the runner make in one process-wide table keyed by id, and
 * each entry holds its text and a use count. string_new hands out the next id with 0 uses and
 * string_use adds one. string_discard takes one away and erases the entry at 0 or below, while
 * string_get and string_concat read and extend the text in place. An id that is not in the table
 * makes each call report a violation, naming it already freed or never made, and then carry on.
 * Every function takes the one mutex.
 */
#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_map>

#include "string_accounting.h"

namespace {

struct Entry {
    std::string text;
    int32_t uses = 0;
};

// A module thread may make or read strings while the script thread does, so
// the table is guarded as a whole.
struct StringTable {
    std::mutex mutex;
    std::unordered_map<StringId, Entry> entries;
    StringId last_id = 0;  // ids are never reused, so a stale id is recognised
    int32_t violations = 0;
};

StringTable& table() {
    static StringTable* instance = new StringTable();  // outlives module unloads at exit
    return *instance;
}

// Callers already hold the mutex, so the count and the stderr line of one report do not interleave
// with another's.
void report_locked(StringTable& t, const std::string& message) {
    ++t.violations;
    std::fprintf(stderr, "orvek: string accounting: %s\n", message.c_str());
    std::fflush(stderr);
}

// Since ids are never reused, a missing id from 1 to last_id was once made: with last_id 5, a
// missing 3 is already freed, while 0, -1 or 7 were never made.
const char* stale_reason(const StringTable& t, StringId id) {
    return (id > 0 && id <= t.last_id) ? "already freed" : "never made";
}

}  // namespace

extern "C" {

const char* string_get(StringId id) {
    StringTable& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.entries.find(id);
    if (it == t.entries.end()) {
        report_locked(t, "string " + std::to_string(id) + " read but " + stale_reason(t, id));
        return "";
    }
    // The pointer lasts only while the entry lives unchanged; a concat or the discard that erases
    // it leaves the pointer dangling.
    return it->second.text.c_str();
}

void string_discard(StringId id) {
    StringTable& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.entries.find(id);
    if (it == t.entries.end()) {
        const bool freed = id > 0 && id <= t.last_id;
        report_locked(t, "string " + std::to_string(id) +
                             (freed ? " discarded twice (already freed)" : " discarded but never made"));
        return;
    }
    // A string that was made but never used has 0 uses, so a single discard takes it to -1 and
    // erases it too.
    if (--it->second.uses <= 0) t.entries.erase(it);
}

StringId string_new(const char* text) {
    StringTable& t = table();
    std::lock_guard lock(t.mutex);
    const StringId id = ++t.last_id;
    // A null text makes an empty string.
    t.entries.emplace(id, Entry{text != nullptr ? std::string(text) : std::string(), 0});
    return id;
}

void string_concat(StringId id, const char* text) {
    StringTable& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.entries.find(id);
    if (it == t.entries.end()) {
        report_locked(t, "string " + std::to_string(id) + " appended to but " + stale_reason(t, id));
        return;
    }
    if (text != nullptr) it->second.text += text;
}

void string_use(StringId id) {
    StringTable& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.entries.find(id);
    if (it == t.entries.end()) {
        report_locked(t, "string " + std::to_string(id) + " used but " + stale_reason(t, id));
        return;
    }
    ++it->second.uses;
}

int32_t orvrtm_strings_alive(void) {
    StringTable& t = table();
    std::lock_guard lock(t.mutex);
    return static_cast<int32_t>(t.entries.size());
}

int orvrtm_string_alive(StringId id) {
    StringTable& t = table();
    std::lock_guard lock(t.mutex);
    return t.entries.count(id) != 0 ? 1 : 0;
}

int32_t orvrtm_violations(void) {
    StringTable& t = table();
    std::lock_guard lock(t.mutex);
    return t.violations;
}

void orvrtm_report_violation(const char* message) {
    StringTable& t = table();
    std::lock_guard lock(t.mutex);
    report_locked(t, message != nullptr ? message : "");
}

}  // extern "C"
