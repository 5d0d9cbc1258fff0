/*
 * Carries one script call into a module's function-table row. call_function_row first checks the
 * argument count and every argument against the row's parameter letters, and it makes no table
 * string until all of them pass. It then makes one string with one use per 'S' argument and calls
 * the entry with the slot array. After the call, those strings are settled, so that any still
 * alive are reported and freed. Last, the row's return type decides what goes back to Lua:
 * nothing, a string copied out of the table and discarded, or the raw integer.
 */
#include "script_call.h"

#include <cstring>
#include <vector>

#include <lua5.4/lua.hpp>

#include "lua_integers.h"
#include "string_accounting.h"

namespace orvek {

namespace {

// The index is the 1-based Lua argument position, so a message reads like "f: argument 2 must be a
// string".
std::string argument_problem(const FunctionEntry& row, int index, const std::string& what) {
    return std::string(row.name) + ": argument " + std::to_string(index) + " " + what;
}

// Strings handed to the call; whatever the module left of them is accounted
// for and freed afterwards, so that one faulty call does not leak into the next.
void settle_string_parameters(const FunctionEntry& row, const std::vector<StringId>& ids) {
    // A string still alive after the call counts as one violation and is then discarded until it
    // is gone, since the module may have added uses of its own.
    for (StringId id : ids) {
        if (orvrtm_string_alive(id) == 0) continue;
        const std::string message = "string " + std::to_string(id) + ": an 'S' parameter of " + row.name +
                                    " was not discarded";
        orvrtm_report_violation(message.c_str());
        while (orvrtm_string_alive(id) != 0) string_discard(id);
    }
}

}  // namespace

int call_function_row(lua_State* L, const FunctionEntry& row, std::string& error) {
    const size_t count = std::strlen(row.parameter_types);
    const int given = lua_gettop(L);
    if (given != static_cast<int>(count)) {
        error = std::string(row.name) + ": expected " + std::to_string(count) + " argument" + (count == 1 ? "" : "s") +
                ", got " + std::to_string(given);
        return -1;
    }

    // At least one slot, so slots.data() points at real storage even for a row with no parameters.
    std::vector<int32_t> slots(count == 0 ? 1 : count, 0);
    for (size_t i = 0; i < count; ++i) {
        const int index = static_cast<int>(i) + 1;
        const char letter = row.parameter_types[i];
        if (letter == kParamInteger) {
            if (!lua_to_int32(L, index, slots[i])) {
                error = argument_problem(row, index, "must be an integer in the signed 32-bit range");
                return -1;
            }
        } else if (letter == kParamString) {
            if (lua_type(L, index) != LUA_TSTRING) {
                error = argument_problem(row, index, "must be a string");
                return -1;
            }
            size_t length = 0;
            const char* text = lua_tolstring(L, index, &length);
            // The length counts embedded NULs, but string_new copies only up to the first one, so
            // such a string is refused rather than cut short.
            if (std::memchr(text, '\0', length) != nullptr) {
                error = argument_problem(row, index, "must not contain a NUL byte");
                return -1;
            }
        } else {
            error = std::string(row.name) + ": unknown parameter letter '" + letter + "'";
            return -1;
        }
    }

    // Only now, with every argument checked, are strings made for the call.
    std::vector<StringId> string_ids;
    for (size_t i = 0; i < count; ++i) {
        if (row.parameter_types[i] != kParamString) continue;
        // The argument was checked to be a string with no NUL, so its C string carries the whole
        // text; string_use raises the new entry from 0 uses to 1, the use handed to the module.
        const StringId id = string_new(lua_tostring(L, static_cast<int>(i) + 1));
        string_use(id);
        slots[i] = id;
        string_ids.push_back(id);
    }

    // The entry gets nullptr first and the slots as int32 values, with string ids in place of the
    // 'S' arguments.
    const int32_t result = row.entry(nullptr, slots.data());
    settle_string_parameters(row, string_ids);

    switch (row.return_type) {
        case kReturnNone:
            return 0;
        case kReturnString: {
            // 0 means no string, since ids start at 1: string_new increments last_id from 0 before
            // handing it out.
            if (result == 0) {
                lua_pushnil(L);
                return 1;
            }
            if (orvrtm_string_alive(result) == 0) {
                const std::string message = std::string(row.name) + " returned string " + std::to_string(result) +
                                            ", which is not alive";
                orvrtm_report_violation(message.c_str());
                lua_pushnil(L);
                return 1;
            }
            // Lua copies the text on the push; this must come before the discard, which can erase
            // the entry and free the text string_get pointed into.
            lua_pushstring(L, string_get(result));
            string_discard(result);
            return 1;
        }
        // Every other return type pushes the raw int32 result.
        default:
            lua_pushinteger(L, result);
            return 1;
    }
}

}  // namespace orvek
