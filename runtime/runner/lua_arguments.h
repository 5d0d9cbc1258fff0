// Argument checks shared by the functions of the `orvek` table: they raise
// the script's error with the argument's position, as Lua's own library does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <lua5.4/lua.hpp>

#include "lua_integers.h"
#include "runtime_services.h"

namespace orvek {

inline int32_t check_int32(lua_State* L, int index) {
    int32_t value = 0;
    luaL_argexpected(L, lua_to_int32(L, index, value), index, "integer in the signed 32-bit range");
    return value;
}

// The string at `index`, handed on to C, which would cut it short at a NUL
// byte: a string holding one is an argument error saying `nul_message`.
inline const char* check_c_string(lua_State* L, int index, const char* nul_message) {
    size_t length = 0;
    const char* text = luaL_checklstring(L, index, &length);
    luaL_argcheck(L, std::memchr(text, '\0', length) == nullptr, index, nul_message);
    return text;
}

// As check_c_string, or `absent` when the argument is none or nil.
inline const char* opt_c_string(lua_State* L, int index, const char* absent, const char* nul_message) {
    return lua_isnoneornil(L, index) ? absent : check_c_string(L, index, nul_message);
}

// The graph named by the file and graph numbers at arguments 1 and 2.
inline GraphRecord* check_graph(lua_State* L) {
    const int32_t file = check_int32(L, 1);
    const int32_t graph = check_int32(L, 2);
    GraphRecord* record = bitmap_get(file, graph);
    if (record == nullptr) luaL_error(L, "no graph %d in file %d", graph, file);
    return record;
}

}  // namespace orvek
