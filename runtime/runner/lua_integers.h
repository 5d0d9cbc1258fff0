// Script numbers that cross into 32-bit slots: a Lua integer, or a float
// with an integral value, in the signed 32-bit range. Strings that look like
// numbers are not numbers here.
#pragma once

#include <cstdint>

#include <lua5.4/lua.hpp>

namespace orvek {

inline bool lua_to_int32(lua_State* L, int index, int32_t& value) {
    if (lua_type(L, index) != LUA_TNUMBER) return false;
    int is_integer = 0;
    const lua_Integer integer = lua_tointegerx(L, index, &is_integer);
    if (is_integer == 0 || integer < INT32_MIN || integer > INT32_MAX) return false;
    value = static_cast<int32_t>(integer);
    return true;
}

}  // namespace orvek
