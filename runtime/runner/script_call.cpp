#include "script_call.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <lua5.4/lua.hpp>

#include "string_accounting.h"

namespace orvek {

namespace {

std::string argument_problem(const FunctionEntry& row, int index, const std::string& what) {
    return std::string(row.name) + ": argument " + std::to_string(index) + " " + what;
}

bool read_integer(lua_State* L, int index, int32_t& value) {
    lua_Integer integer = 0;
    if (lua_isinteger(L, index)) {
        integer = lua_tointeger(L, index);
    } else if (lua_type(L, index) == LUA_TNUMBER) {
        const lua_Number number = lua_tonumber(L, index);
        if (!std::isfinite(number) || std::floor(number) != number) return false;
        if (number < static_cast<lua_Number>(std::numeric_limits<int32_t>::min()) ||
            number > static_cast<lua_Number>(std::numeric_limits<int32_t>::max())) {
            return false;
        }
        integer = static_cast<lua_Integer>(number);
    } else {
        return false;
    }
    if (integer < std::numeric_limits<int32_t>::min() || integer > std::numeric_limits<int32_t>::max()) return false;
    value = static_cast<int32_t>(integer);
    return true;
}

// Strings handed to the call; whatever the module left of them is accounted
// for and freed afterwards, so that one faulty call does not leak into the next.
void settle_string_parameters(const FunctionEntry& row, const std::vector<StringId>& ids) {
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

    std::vector<int32_t> slots(count == 0 ? 1 : count, 0);
    for (size_t i = 0; i < count; ++i) {
        const int index = static_cast<int>(i) + 1;
        const char letter = row.parameter_types[i];
        if (letter == kParamInteger) {
            if (!read_integer(L, index, slots[i])) {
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
        const StringId id = string_new(lua_tostring(L, static_cast<int>(i) + 1));
        string_use(id);
        slots[i] = id;
        string_ids.push_back(id);
    }

    const int32_t result = row.entry(nullptr, slots.data());
    settle_string_parameters(row, string_ids);

    switch (row.return_type) {
        case kReturnNone:
            return 0;
        case kReturnString: {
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
            lua_pushstring(L, string_get(result));
            string_discard(result);
            return 1;
        }
        default:
            lua_pushinteger(L, result);
            return 1;
    }
}

}  // namespace orvek
