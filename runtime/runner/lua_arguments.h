// Argument checks shared by the functions of the `orvek` table: they raise
// the script's error with the argument's position, as Lua's own library does.
#pragma once

#include <cstdint>

#include <lua5.4/lua.hpp>

#include "lua_integers.h"
#include "runtime_services.h"

namespace orvek {

inline int32_t check_int32(lua_State* L, int index) {
    int32_t value = 0;
    luaL_argexpected(L, lua_to_int32(L, index, value), index, "integer in the signed 32-bit range");
    return value;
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
