/*
 * Builds, caches and detaches the Lua tables that stand for loaded modules. A module table holds
 * nothing but the function closures cached in it on first use. The __index and __newindex closures
 * of its metatable share one ModuleRef userdata, which points at the LoadedModule and keeps a copy
 * of its name for error messages. The tables are cached in a registry table keyed by module name,
 * so pushing the same module again gives the same table. Forgetting a module nulls the pointer in
 * its ModuleRef, and from then on each read, write or cached call raises an "unloaded" error
 * instead of touching the module.
 */
#include "lua_module_table.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <lua5.4/lua.hpp>

#include "lua_integers.h"
#include "module_loader.h"
#include "script_call.h"

namespace orvek {

namespace {

// kTablesKey names the registry table that maps module names to their tables; kRefField is the
// metatable field that ref_of_table reads the ModuleRef from.
const char* const kTablesKey = "orvek.module_tables";
const char* const kRefField = "__orvek_module";
// The metatable of the runner's module references: scripts can copy a field
// but cannot make a userdata, so only the runner makes a value that has it.
const char* const kRefMetatable = "orvek.module_reference";

// Plain data on purpose: it lives in Lua memory and is never destroyed by C++.
struct ModuleRef {
    // Null once the table is detached; every use checks it before reaching the module.
    LoadedModule* module;
    // A copy of the name, cut to 127 bytes by snprintf, so error messages still have it after the
    // module is gone.
    char name[128];
};

// Makes no metatable check: its only callers pass upvalue 1 of closures made in push_module_table
// or index_field, and that upvalue always holds the ModuleRef.
ModuleRef* check_ref(lua_State* L, int index) {
    return static_cast<ModuleRef*>(lua_touserdata(L, index));
}

// Leaves the cache table on top of the stack, making and registering a new one when the entry is
// missing or not a table, as it is after forget_all_module_tables.
void push_tables(lua_State* L) {
    if (lua_getfield(L, LUA_REGISTRYINDEX, kTablesKey) != LUA_TTABLE) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, kTablesKey);
    }
}

// Upvalues are the ModuleRef, the row's light userdata and the field name used in messages. The
// error text is copied into a C buffer (cut to 511 bytes) inside the inner block, so the
// std::string is destroyed before luaL_error unwinds past it.
int call_row(lua_State* L) {
    auto* ref = check_ref(L, lua_upvalueindex(1));
    // The row lives in the module's library: not a byte of it is read once that is unloaded.
    if (ref->module == nullptr) {
        return luaL_error(L, "%s: module '%s' is unloaded", lua_tostring(L, lua_upvalueindex(3)), ref->name);
    }
    auto* row = static_cast<const FunctionEntry*>(lua_touserdata(L, lua_upvalueindex(2)));
    char message[512] = {0};
    int results = 0;
    {
        std::string error;
        results = call_function_row(L, *row, error);
        if (results < 0) std::snprintf(message, sizeof message, "%s", error.c_str());
    }
    if (results < 0) return luaL_error(L, "%s", message);
    return results;
}

// A key that is not a string reads as nil, even on an unloaded module. A name that is a global
// wins over a function with the same name. Globals are read anew on every access with a relaxed
// atomic load and are never cached. A function closure is stored raw in the table (argument 1), so
// later look-ups skip __index, which is why call_row checks for unloading itself.
int index_field(lua_State* L) {
    auto* ref = check_ref(L, lua_upvalueindex(1));
    if (lua_type(L, 2) != LUA_TSTRING) return 0;
    const char* key = lua_tostring(L, 2);
    if (ref->module == nullptr) return luaL_error(L, "module '%s' is unloaded", ref->name);
    if (int32_t* storage = ref->module->global(key)) {
        lua_pushinteger(L, __atomic_load_n(storage, __ATOMIC_RELAXED));
        return 1;
    }
    if (const FunctionEntry* row = ref->module->function(key)) {
        lua_pushvalue(L, lua_upvalueindex(1));
        lua_pushlightuserdata(L, const_cast<FunctionEntry*>(row));
        lua_pushvalue(L, 2);
        lua_pushcclosure(L, call_row, 3);
        lua_pushvalue(L, 2);
        lua_pushvalue(L, -2);
        lua_rawset(L, 1);  // later look-ups skip __index
        return 1;
    }
    return 0;
}

// Only names of existing globals can be written; a value must pass lua_to_int32, so 5 and 5.0 are
// stored, while 5.5, 2^31 and the string "5" raise errors.
int write_field(lua_State* L) {
    auto* ref = check_ref(L, lua_upvalueindex(1));
    const char* key = luaL_checkstring(L, 2);
    if (ref->module == nullptr) return luaL_error(L, "module '%s' is unloaded", ref->name);
    int32_t* storage = ref->module->global(key);
    if (storage == nullptr) return luaL_error(L, "module '%s' has no global %s", ref->name, key);
    int32_t value = 0;
    if (!lua_to_int32(L, 3, value)) return luaL_error(L, "global %s takes an integer in the signed 32-bit range", key);
    __atomic_store_n(storage, value, __ATOMIC_RELAXED);
    return 0;
}

}  // namespace

// On a cache hit, the cache table below the found table is removed and that table is returned.
// Otherwise the stack grows to cache, table, metatable, ModuleRef. One copy of the ref becomes the
// upvalue of index_field; write_field takes the ref itself. luaL_newmetatable makes the reference
// metatable once and reuses it after that.
void push_module_table(lua_State* L, LoadedModule& module) {
    push_tables(L);
    if (lua_getfield(L, -1, module.name().c_str()) == LUA_TTABLE) {
        lua_remove(L, -2);
        return;
    }
    lua_pop(L, 1);

    lua_newtable(L);  // the module table
    lua_newtable(L);  // its metatable
    auto* ref = static_cast<ModuleRef*>(lua_newuserdatauv(L, sizeof(ModuleRef), 0));
    luaL_newmetatable(L, kRefMetatable);
    lua_setmetatable(L, -2);
    ref->module = &module;
    std::snprintf(ref->name, sizeof ref->name, "%s", module.name().c_str());
    lua_pushvalue(L, -1);
    lua_setfield(L, -3, kRefField);
    lua_pushvalue(L, -1);
    lua_pushcclosure(L, index_field, 1);
    lua_setfield(L, -3, "__index");
    lua_pushcclosure(L, write_field, 1);
    lua_setfield(L, -2, "__newindex");
    lua_setmetatable(L, -2);

    lua_pushvalue(L, -1);
    lua_setfield(L, -3, module.name().c_str());
    lua_remove(L, -2);
}

namespace {

// lua_getmetatable pushes nothing when it fails, so the early return leaves the stack unchanged;
// otherwise the pop of 2 removes the metatable and the field.
ModuleRef* ref_of_table(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TTABLE || !lua_getmetatable(L, index)) return nullptr;
    lua_getfield(L, -1, kRefField);
    auto* ref = static_cast<ModuleRef*>(luaL_testudata(L, -1, kRefMetatable));
    lua_pop(L, 2);
    return ref;
}

}  // namespace

bool is_module_table(lua_State* L, int index) { return ref_of_table(L, index) != nullptr; }

LoadedModule* module_of_table(lua_State* L, int index) {
    ModuleRef* ref = ref_of_table(L, index);
    return ref != nullptr ? ref->module : nullptr;
}

// Nulls the ref before dropping the cache entry, so the old table stays detached for good and a
// later load of the same name builds a new table.
void forget_module_table(lua_State* L, LoadedModule& module) {
    push_tables(L);
    if (lua_getfield(L, -1, module.name().c_str()) == LUA_TTABLE) {
        if (ModuleRef* ref = ref_of_table(L, -1)) ref->module = nullptr;
    }
    lua_pop(L, 1);
    lua_pushnil(L);
    lua_setfield(L, -2, module.name().c_str());
    lua_pop(L, 1);
}

// Only the userdata is written during the lua_next walk, never the table being walked. Afterwards
// the whole cache is dropped, and push_tables makes a new one on the next use.
void forget_all_module_tables(lua_State* L) {
    push_tables(L);
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        if (ModuleRef* ref = ref_of_table(L, -1)) ref->module = nullptr;
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    lua_pushnil(L);
    lua_setfield(L, LUA_REGISTRYINDEX, kTablesKey);
}

}  // namespace orvek
