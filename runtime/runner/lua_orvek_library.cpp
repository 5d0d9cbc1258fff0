/*
 * Builds the global `orvek` table. Each function registered through luaL_setfuncs shares one
 * upvalue, a light userdata pointing at the ModuleSet, which load and unload reach through
 * module_set. The graph functions name a graph by its file and graph numbers through check_graph.
 * Unloading detaches the script's table before ModuleSet::unload destroys the module, so the table
 * never keeps a live pointer into a freed module. close_orvek_library tears things down in order:
 * windows first, then tables, then modules.
 */
#include "lua_orvek_library.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <lua5.4/lua.hpp>

#include "graph_storage.h"
#include "lua_arguments.h"
#include "lua_graph_display.h"
#include "lua_module_table.h"
#include "module_set.h"
#include "string_accounting.h"

namespace orvek {

namespace {

// Upvalue 1 is the light userdata that open_orvek_library hands to luaL_setfuncs; show and
// graph_save are registered without it.
ModuleSet& module_set(lua_State* L) {
    return *static_cast<ModuleSet*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// The exception's text is copied out (cut to 1023 bytes) and the error is raised only after the
// catch block ends, so luaL_error never unwinds out of a handler. Loading a name that is already
// loaded returns the cached table.
int load(lua_State* L) {
    const char* name = check_c_string(L, 1, "a module name must not contain a NUL byte");
    char message[1024] = {0};
    LoadedModule* module = nullptr;
    try {
        module = &module_set(L).load(name);
    } catch (const std::exception& error) {
        std::snprintf(message, sizeof message, "%s", error.what());
    }
    if (module == nullptr) return luaL_error(L, "%s", message);
    push_module_table(L, *module);
    return 1;
}

// A detached table gives null, so unloading the same table twice is a no-op.
int unload(lua_State* L) {
    luaL_argexpected(L, is_module_table(L, 1), 1, "module table");
    LoadedModule* module = module_of_table(L, 1);
    if (module == nullptr) return 0;  // already unloaded
    forget_module_table(L, *module);
    module_set(L).unload(*module);
    return 0;
}

int graph_new(lua_State* L) {
    const int32_t file = check_int32(L, 1);
    const int32_t graph = check_int32(L, 2);
    const int32_t width = check_int32(L, 3);
    const int32_t height = check_int32(L, 4);
    luaL_argcheck(L, width >= 0, 3, "a width is 0 or more");
    luaL_argcheck(L, height >= 0, 4, "a height is 0 or more");
    if (!graph_size_allowed(width, height)) {
        return luaL_error(L, "a graph of %d x %d is too large: a graph holds at most %I pixels", width, height,
                          static_cast<lua_Integer>(kGraphPixelLimit));
    }
    if (orvgfx_graph_new(file, graph, width, height) == nullptr) {
        return luaL_error(L, "no memory for a graph of %d x %d", width, height);
    }
    return 0;
}

int graph_get(lua_State* L) {
    GraphRecord* record = check_graph(L);
    lua_pushinteger(L, gr_get_pixel(record, check_int32(L, 3), check_int32(L, 4)));
    return 1;
}

// Both signed and unsigned spellings of a pixel are accepted: -1 and 4294967295 both become
// 0xFFFFFFFF after the cast.
int graph_put(lua_State* L) {
    GraphRecord* record = check_graph(L);
    const int32_t x = check_int32(L, 3);
    const int32_t y = check_int32(L, 4);
    const lua_Integer value = luaL_checkinteger(L, 5);
    luaL_argcheck(L, value >= INT32_MIN && value <= static_cast<lua_Integer>(UINT32_MAX), 5, "not a 32-bit pixel");
    gr_put_pixel(record, x, y, static_cast<uint32_t>(value));
    return 0;
}

int graph_size(lua_State* L) {
    GraphRecord* record = check_graph(L);
    lua_pushinteger(L, record->width);
    lua_pushinteger(L, record->height);
    return 2;
}

// Zero or a negative count returns at once; otherwise the script's thread is blocked for that many
// milliseconds.
int sleep(lua_State* L) {
    const lua_Integer ms = luaL_checkinteger(L, 1);
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return 0;
}

int strings(lua_State* L) {
    lua_pushinteger(L, orvrtm_strings_alive());
    return 1;
}

}  // namespace

// luaL_setfuncs pops the light userdata and leaves the table on top, as
// add_graph_display_functions needs. The table is also stored as package.loaded["orvek"], and
// lua_setglobal pops it last.
void open_orvek_library(lua_State* L, ModuleSet& modules) {
    const luaL_Reg functions[] = {
        {"load", load},           {"unload", unload},         {"graph_new", graph_new}, {"graph_get", graph_get},
        {"graph_put", graph_put}, {"graph_size", graph_size}, {"sleep", sleep},         {"strings", strings},
        {nullptr, nullptr},
    };
    lua_newtable(L);
    lua_pushlightuserdata(L, &modules);
    luaL_setfuncs(L, functions, 1);
    add_graph_display_functions(L);
    // Lua names a function in an argument error from the loaded libraries
    // when the call itself gives no name (a pcall, say): "orvek.show", not '?'.
    luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    lua_pushvalue(L, -2);
    lua_setfield(L, -2, "orvek");
    lua_pop(L, 1);
    lua_setglobal(L, "orvek");
}

// Windows close first, then the tables are detached, so no script table points at a module while
// unload_all destroys it.
void close_orvek_library(lua_State* L, ModuleSet& modules) {
    close_graph_windows(L);
    forget_all_module_tables(L);
    modules.unload_all();
}

}  // namespace orvek
